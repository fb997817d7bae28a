// Drawing at 1024x768: a whole frame of a busy scene, a full-screen snapshot saved as the dish
// photo, the eating step's photo against a bare JPEG encode of its pixels, a PNG save of a
// 600x400 picture with alpha, and one erase of the bite brush.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bare_baseline.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/node.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

namespace {

constexpr int kSprites = 150;

// The packaged placeholder pictures: opaque backgrounds, rounded objects with transparent corners.
const char* const kPictures[] = {"BT_Menu.png", "BT_Sound.png", "right_tick.png", "BT_Exit_Close.png",
                                 "note_board.png", "BT_Level_Next.png", "BT_Yes.png", "web_icon.png"};

struct Engine {
    Engine() {
        engine::EngineConfig config;
        config.assetRoot = ASSET_PACK_DIR;
        // In memory where there is such a folder: the saves measure the engine, not the disk.
        std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/bench-render-XXXXXX" : "/tmp/bench-render-XXXXXX";
        const char* made = ::mkdtemp(&pattern[0]);
        writable = made ? made : "/tmp";
        config.writablePath = writable;
        engine::startEngine(config);
    }
    ~Engine() {
        engine::shutdownEngine();
        std::string command = "rm -rf '" + writable + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", writable.c_str());
    }
    std::string writable;
};

// A step-like scene: a full-screen background, then 150 pictures (buttons, ticks, icons and a
// board); one in ten turned, one in five scaled, one in seven half transparent.
std::shared_ptr<engine::Scene> busyScene() {
    auto scene = engine::Scene::create();
    auto background = engine::Sprite::create("main_bg.png");
    background->setPosition(512, 384);
    scene->addChild(background, -1);
    auto layer = engine::Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < kSprites; ++i) {
        auto sprite = engine::Sprite::create(kPictures[i % 8 == 4 ? 0 : i % 8]);  // the big board once
        if (!sprite) continue;
        sprite->setPosition(float(40 + (i * 97) % 960), float(40 + (i * 53) % 700));
        if (i % 10 == 3) sprite->setRotation(float(i * 7 % 360));
        if (i % 5 == 1) sprite->setScale(0.6f + float(i % 4) * 0.2f);
        if (i % 7 == 0) sprite->setOpacity(160);
        layer->addChild(sprite, i % 4);
    }
    auto board = engine::Sprite::create("note_board.png");
    board->setPosition(512, 384);
    board->setScale(0.8f);
    layer->addChild(board, 5);
    return scene;
}

void BM_WholeFrameOf150Sprites(benchmark::State& state) {
    Engine e;
    auto scene = busyScene();
    engine::director().runWithScene(scene);
    engine::Image picture;
    for (auto _ : state) {
        engine::renderRunningScene(picture);
        benchmark::DoNotOptimize(picture.rgba.data());
    }
}
BENCHMARK(BM_WholeFrameOf150Sprites)->Unit(benchmark::kMillisecond);

void BM_FullScreenSnapshotAndJpegSave(benchmark::State& state) {
    Engine e;
    auto scene = busyScene();
    engine::director().runWithScene(scene);
    for (auto _ : state) {
        auto photo = engine::RenderTexture::create(1024, 768);
        photo->clear(0, 0, 0, 1);
        photo->begin();
        for (const auto& child : scene->getChildren()) photo->drawNode(child.get());
        photo->end();
        if (!photo->saveToFile("RenderedImage.jpg", engine::ImageFormat::Jpeg)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_FullScreenSnapshotAndJpegSave)->Unit(benchmark::kMillisecond);

engine::SpritePtr picture(const char* name, float x, float y) {
    engine::SpritePtr sprite = engine::Sprite::create(name);
    if (sprite) sprite->setPosition(x, y);
    return sprite;
}

// The eating step's photo: the laid table (background, plate, omelet, the window texture with
// its omelet-shaped hole, the omelet's front, glass and spoon) drawn into the step's full-screen
// texture cleared to black, then saved as the dish photo; against a bare tjCompress2 of the
// same pixels with its handle and output buffer made once, on one thread. The snapshot only
// notes the draws (`draw_ns`): they are drawn during the save, a band of rows at a time, each
// band encoded while it is fresh. Photos and bare encodes take turns, five of each at a time,
// so that both see the machine alike. `cpu_x_bare` is the CPU time of every thread of the
// photo (drawing, colour conversion, encoding, the file) against the bare encode's; `x_bare`
// the wall-clock ratio, and `save_x_bare` the save's own.
void BM_StepPhotoSnapshotAndJpegSave(benchmark::State& state) {
    constexpr int photosPerTurn = 5;
    Engine e;
    auto scene = engine::Scene::create();
    engine::director().runWithScene(scene);
    std::vector<engine::NodePtr> table = {picture("scene1_bg.png", 512, 384), picture("omalte_plate1.png", 512, 193),
                                          picture("omalte_final_omlate1.png", 493, 209)};
    auto window = engine::RenderTexture::create(1024, 768);
    auto brush = picture("omalte_final_omeletbrush.png", 493, 209);
    for (const auto& node : table) {
        if (!node) return state.SkipWithError("a picture is missing");
        scene->addChild(node);
    }
    if (!window || !brush) return state.SkipWithError("no window texture");
    window->setPosition(512, 384);
    window->clear(0, 0, 0, 1);
    window->begin();
    window->drawNode(table[0].get());
    window->drawNode(table[1].get());
    brush->setBlendFunc(engine::BlendFunc::erase());
    window->drawNode(brush.get());
    brush->setPosition(512, 209);
    window->setColorMask(engine::ColorMask::alphaOnly());
    window->drawNode(brush.get());
    window->setColorMask(engine::ColorMask::all());
    window->end();
    table.push_back(window);
    for (const auto& node : {picture("omalte_final_omlate_front.png", 461, 209), picture("omalte_glass_1.png", 777, 339),
                             picture("omalte_spoon1.png", 384, 203)}) {
        if (node) table.push_back(node);
    }
    auto photo = engine::RenderTexture::create(1024, 768);  // the step's own, made at its set-up
    double drawSeconds = 0;
    auto takePhoto = [&] {
        const bench::Clock::time_point drawStart = bench::Clock::now();
        photo->clear(0, 0, 0, 1);
        photo->begin();
        for (const auto& node : table) photo->drawNode(node.get());
        photo->end();
        drawSeconds += bench::secondsSince(drawStart);
        return photo->saveToFile("RenderedImage.jpg", engine::ImageFormat::Jpeg);
    };
    if (!takePhoto()) return state.SkipWithError("save failed");
    const engine::Image pixels = photo->newImage();
    tjhandle encoder = tjInitCompress();
    unsigned long capacity = tjBufSize(pixels.width, pixels.height, TJSAMP_420);
    unsigned char* jpeg = tjAlloc(static_cast<int>(capacity));
    drawSeconds = 0;

    double engineSeconds = 0, engineCpu = 0, bareSeconds = 0, bareCpu = 0;
    for (auto _ : state) {
        const double cpuStart = bench::processCpuSeconds();
        const bench::Clock::time_point start = bench::Clock::now();
        for (int i = 0; i < photosPerTurn; ++i)
            if (!takePhoto()) state.SkipWithError("save failed");
        const double took = bench::secondsSince(start);
        engineCpu += bench::processCpuSeconds() - cpuStart;
        engineSeconds += took;
        state.SetIterationTime(took / photosPerTurn);  // the time of one photo

        const double bareCpuStart = bench::threadCpuSeconds();
        bareSeconds += bench::secondsPerCall(photosPerTurn, [&] {
                           unsigned long size = capacity;
                           if (tjCompress2(encoder, pixels.rgba.data(), pixels.width, 0, pixels.height, TJPF_RGBA,
                                           &jpeg, &size, TJSAMP_420, 90, TJFLAG_NOREALLOC) != 0)
                               state.SkipWithError("bare encode failed");
                           benchmark::DoNotOptimize(size);
                       }) * photosPerTurn;
        bareCpu += bench::threadCpuSeconds() - bareCpuStart;
    }
    tjFree(jpeg);
    tjDestroy(encoder);
    const double photos = static_cast<double>(state.iterations()) * photosPerTurn;
    bench::reportAgainstBare(state, engineSeconds / photos, bareSeconds / photos);
    state.counters["cpu_x_bare"] = bareCpu > 0 ? engineCpu / bareCpu : 0.0;
    state.counters["draw_ns"] = drawSeconds / photos * 1e9;
    // The save alone (drawing and encoding the pixels, and the file) against the bare encode.
    state.counters["save_x_bare"] = bareSeconds > 0 ? (engineSeconds - drawSeconds) / bareSeconds : 0.0;
}
BENCHMARK(BM_StepPhotoSnapshotAndJpegSave)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PngSave600x400WithAlpha(benchmark::State& state) {
    Engine e;
    auto omelet = engine::RenderTexture::create(600, 400);
    auto picture = engine::Sprite::create("omalte_final_omlate1.png");  // 601x401, rounded corners
    picture->setPosition(300, 200);
    omelet->drawNode(picture.get());
    for (int i = 0; i < 12; ++i) {  // toppings
        auto topping = engine::Sprite::create(kPictures[i % 4]);
        topping->setPosition(float(80 + i * 40), float(100 + (i % 3) * 90));
        topping->setRotation(float(i * 30));
        omelet->drawNode(topping.get());
    }
    for (auto _ : state) {
        if (!omelet->saveToFile("GeneratedRenderTexture1.png", engine::ImageFormat::Png))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_PngSave600x400WithAlpha)->Unit(benchmark::kMillisecond);

void BM_OneBrushErase(benchmark::State& state) {
    Engine e;
    auto scene = busyScene();
    engine::director().runWithScene(scene);
    auto snapshot = engine::RenderTexture::create(1024, 768);
    snapshot->setPosition(512, 384);
    scene->addChild(snapshot, 10);
    snapshot->clear(0, 0, 0, 1);
    for (const auto& child : scene->getChildren())
        if (child != snapshot) snapshot->drawNode(child.get());
    auto brush = engine::Sprite::create("BT_Menu.png");  // a bite: 96x96 at 1.2
    brush->setBlendFunc(engine::BlendFunc::erase());
    brush->setScale(1.2f);
    scene->addChild(brush, -50);
    int i = 0;
    for (auto _ : state) {
        brush->setPosition(float(100 + (i * 37) % 800), float(100 + (i * 23) % 560));
        ++i;
        snapshot->begin();
        snapshot->setColorMask(engine::ColorMask::alphaOnly());
        snapshot->drawNode(brush.get());
        snapshot->setColorMask(engine::ColorMask::all());
        snapshot->end();
    }
}
BENCHMARK(BM_OneBrushErase)->Unit(benchmark::kMicrosecond);

}  // namespace
