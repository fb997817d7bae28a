#include "engine/render_texture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/engine_fixture.h"
#include "engine/file_utils.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "render_helpers.h"
#include "trace_capture.h"

using namespace engine;
using namespace render_test;

namespace {

class RenderTextureTest : public EngineFixture {
protected:
    static Image screen() {
        Image picture;
        EXPECT_TRUE(renderRunningScene(picture));
        return picture;
    }
    // A texel of a render texture, addressed from its bottom-left corner.
    static Color4B texel(const RenderTexture& rt, int x, int y) { return storedPixel(rt.getTexture()->image(), x, y); }

    static Image readPicture(const std::string& name) {
        Image decoded;
        EXPECT_TRUE(decodeImage(files().read(files().writablePath() + name), decoded)) << name;
        return decoded;
    }

    // The snapshot-and-erase arrangement of a step: a green table at z 0, a red dish drawn into a
    // full-screen texture at z 10 and then hidden, and an erase brush parked at z -50.
    struct Kitchen {
        SpritePtr table;
        SpritePtr dish;
        RenderTexturePtr snapshot;
        SpritePtr brush;
    };
    static Kitchen makeKitchen(Color4B brushColour) {
        Kitchen k;
        k.table = solidSprite(1024, 768, kGreen);
        k.dish = solidSprite(200, 200, kRed, 400, 300);
        k.snapshot = RenderTexture::create(1024, 768);
        k.snapshot->setPosition(512, 384);
        k.brush = Sprite::createWithTexture(solidTexture(20, 20, brushColour));
        k.brush->setBlendFunc(BlendFunc::erase());
        k.brush->setPosition(100000, 100000);
        scene()->addChild(k.table, 0);
        scene()->addChild(k.dish, 1);
        scene()->addChild(k.snapshot, 10);
        scene()->addChild(k.brush, -50);
        k.snapshot->clear(0, 0, 0, 1);
        k.snapshot->begin();
        k.snapshot->drawNode(k.table.get());
        k.snapshot->drawNode(k.dish.get());
        k.snapshot->end();
        k.dish->setVisible(false);
        return k;
    }
    static void erase(Kitchen& k, Vec2 at) {
        k.brush->setPosition(at);
        k.snapshot->begin();
        k.snapshot->setColorMask(ColorMask::alphaOnly());
        k.snapshot->drawNode(k.brush.get());
        k.snapshot->setColorMask(ColorMask::all());
        k.snapshot->end();
    }

    TraceCapture capture;  // keeps the expected complaints out of the output
};

TEST_F(RenderTextureTest, NewTextureIsTransparentAndRefusesUndrawableSizes) {
    auto rt = RenderTexture::create(30, 20);
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->getContentSize(), Size(30, 20));
    EXPECT_EQ(rt->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(colourNear(texel(*rt, 3, 3), {0, 0, 0, 0}, 0));
    EXPECT_FALSE(RenderTexture::create(0, 10));
    EXPECT_FALSE(RenderTexture::create(10, -1));
    EXPECT_FALSE(RenderTexture::create(9000, 10));
}

TEST_F(RenderTextureTest, EraseShowsTheLayerBelowAndKeepsTheColourOfTheRest) {
    Kitchen k = makeKitchen(kWhite);
    EXPECT_TRUE(colourNear(pixelUp(screen(), 500, 400), kRed, 0));  // the snapshot stands for the dish

    erase(k, {500, 400});  // 490..510
    const Image after = screen();
    EXPECT_TRUE(colourNear(pixelUp(after, 500, 400), kGreen, 0));  // the table below shows through
    EXPECT_TRUE(colourNear(pixelUp(after, 489, 400), kRed, 0));
    EXPECT_TRUE(colourNear(pixelUp(after, 300, 300), kGreen, 0));
    // In the texture only alpha went: colour of the erased texel and everything around it kept.
    EXPECT_TRUE(colourNear(texel(*k.snapshot, 500, 400), {255, 0, 0, 0}, 0));
    EXPECT_TRUE(colourNear(texel(*k.snapshot, 485, 400), kRed, 0));
    EXPECT_TRUE(colourNear(texel(*k.snapshot, 100, 100), kGreen, 0));
}

TEST_F(RenderTextureTest, HalfTransparentBrushHalvesAlphaEachStampAndNothingErasedStaysErased) {
    Kitchen k = makeKitchen({255, 255, 255, 128});
    erase(k, {500, 400});
    EXPECT_TRUE(colourNear(texel(*k.snapshot, 500, 400), {255, 0, 0, 127}, 1));
    EXPECT_TRUE(colourNear(pixelUp(screen(), 500, 400), {127, 128, 0, 255}, 2));  // half dish, half table
    erase(k, {500, 400});
    EXPECT_TRUE(colourNear(texel(*k.snapshot, 500, 400), {255, 0, 0, 63}, 1));
}

TEST_F(RenderTextureTest, BrushWithoutTheAlphaMaskCutsToTransparentBlack) {
    auto rt = RenderTexture::create(100, 100);
    rt->clear(1, 0, 0, 1);
    SpritePtr brush = solidSprite(20, 20, kWhite, 40, 40);
    brush->setBlendFunc(BlendFunc::erase());
    rt->drawNode(brush.get());
    EXPECT_TRUE(colourNear(texel(*rt, 50, 50), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(colourNear(texel(*rt, 30, 50), kRed, 0));
}

TEST_F(RenderTextureTest, ColourMaskKeepsTheMaskedChannelsOfWhatIsThere) {
    struct Case {
        const char* name;
        ColorMask mask;
        Color4B expected;
    };
    // Half-transparent red below, opaque blue drawn over it.
    const Case cases[] = {
        {"all channels", ColorMask::all(), kBlue},
        {"red kept", {false, true, true, true}, {255, 0, 255, 255}},
        {"alpha kept", {true, true, true, false}, {0, 0, 255, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rt = RenderTexture::create(10, 10);
        rt->clear(1, 0, 0, 128 / 255.0f);
        rt->setColorMask(c.mask);
        rt->drawNode(solidSprite(10, 10, kBlue).get());
        EXPECT_TRUE(colourNear(texel(*rt, 5, 5), c.expected, 1));
    }
}

TEST_F(RenderTextureTest, SnapshotHoldsNodesAsTheyWereWhenDrawnInCallOrder) {
    auto rt = RenderTexture::create(64, 64);
    SpritePtr first = solidSprite(40, 40, kRed, 0, 0);
    SpritePtr second = solidSprite(40, 40, kBlue, 20, 20);
    rt->begin();
    rt->drawNode(second.get());
    rt->drawNode(first.get());  // drawn later, so on top although added nowhere
    rt->end();
    first->setVisible(false);
    second->setPosition(100, 100);
    EXPECT_TRUE(colourNear(texel(*rt, 30, 30), kRed, 0));
    EXPECT_TRUE(colourNear(texel(*rt, 50, 50), kBlue, 0));
    EXPECT_TRUE(colourNear(texel(*rt, 10, 50), {0, 0, 0, 0}, 0));
}

TEST_F(RenderTextureTest, SavedPngReadsBackUprightWithItsAlpha) {
    auto rt = RenderTexture::create(40, 30);
    rt->drawNode(solidSprite(40, 10, kRed, 0, 20).get());                  // the top band
    rt->drawNode(solidSprite(40, 10, {0, 0, 255, 128}, 0, 0).get());        // the bottom band, half
    ASSERT_TRUE(rt->saveToFile("GeneratedRenderTexture1.png", ImageFormat::Png));
    const Image png = readPicture("GeneratedRenderTexture1.png");
    ASSERT_EQ(png.width, 40);
    ASSERT_EQ(png.height, 30);
    EXPECT_TRUE(colourNear(storedPixel(png, 5, 0), kRed, 0));               // first row: the top
    EXPECT_TRUE(colourNear(storedPixel(png, 5, 15), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(colourNear(storedPixel(png, 5, 29), {0, 0, 255, 128}, 1));
    // Nothing but the final file is left in the folder.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(files().writablePath()))
        if (e.path().filename().string().rfind("settings.sqlite", 0) != 0) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"GeneratedRenderTexture1.png"});
}

TEST_F(RenderTextureTest, PhotoIsAJpegOfTheVisibleSizeWithoutAlpha) {
    scene()->addChild(solidSprite(1024, 768, kBlue));
    scene()->addChild(solidSprite(100, 100, kWhite, 0, 668));  // top-left corner
    const Size visible = director().getVisibleSize();
    auto photo = RenderTexture::create(int(visible.width), int(visible.height));
    photo->begin();
    photo->drawNode(scene());
    photo->end();
    ASSERT_TRUE(photo->saveToFile("RenderedImage.jpg", ImageFormat::Jpeg));
    const std::vector<std::uint8_t> bytes = files().read(files().writablePath() + "RenderedImage.jpg");
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    const Image jpeg = readPicture("RenderedImage.jpg");
    EXPECT_EQ(jpeg.width, 1024);
    EXPECT_EQ(jpeg.height, 768);
    EXPECT_TRUE(colourNear(storedPixel(jpeg, 20, 20), kWhite, 8));
    EXPECT_TRUE(colourNear(storedPixel(jpeg, 500, 400), kBlue, 8));
    // A transparent texture comes out black, not in whatever colour it hides.
    auto empty = RenderTexture::create(16, 16);
    ASSERT_TRUE(empty->saveToFile("empty.jpg", ImageFormat::Jpeg));
    EXPECT_TRUE(colourNear(storedPixel(readPicture("empty.jpg"), 8, 8), kBlack, 4));
}

// A save encodes the pixels where they lie; the file is byte for byte what saving the texture's
// picture gives, see-through or not, with or without an alpha-only erase before.
TEST_F(RenderTextureTest, ASaveIsByteForByteTheSavedPictureOfTheTexture) {
    const struct {
        const char* name;
        bool opaque;
        bool erased;
        ImageFormat format;
        int width, height;
    } cases[] = {
        {"opaque JPEG", true, false, ImageFormat::Jpeg, 70, 50},  // not whole JPEG blocks
        {"see-through JPEG, laid onto black", false, false, ImageFormat::Jpeg, 70, 50},
        {"PNG with alpha", false, false, ImageFormat::Png, 70, 50},
        {"JPEG after an alpha-only erase", true, true, ImageFormat::Jpeg, 70, 50},
        {"PNG after an alpha-only erase", true, true, ImageFormat::Png, 70, 50},
        {"opaque JPEG of whole blocks", true, false, ImageFormat::Jpeg, 64, 48},
        {"see-through JPEG of whole blocks", false, false, ImageFormat::Jpeg, 64, 48},
        {"JPEG of whole blocks after an alpha-only erase", true, true, ImageFormat::Jpeg, 64, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rt = RenderTexture::create(c.width, c.height);
        if (c.opaque) rt->clear(0.2f, 0.4f, 0.6f, 1);
        SpritePtr bands = Sprite::createWithTexture(twoBandTexture(30, 20, {250, 120, 10, 255}, {0, 200, 90, 160}));
        bands->setPosition(33.5f, 24.25f);  // resampled: many colours and alphas
        bands->setRotation(17);
        bands->setScale(1.7f);
        rt->drawNode(bands.get());
        if (c.erased) {
            SpritePtr brush = solidSprite(20, 14, {255, 255, 255, 100}, 25, 15);
            brush->setBlendFunc(BlendFunc::erase());
            rt->begin();
            rt->setColorMask(ColorMask::alphaOnly());
            rt->drawNode(brush.get());
            rt->setColorMask(ColorMask::all());
            rt->end();
        }
        ASSERT_TRUE(rt->saveToFile("saved", c.format));
        ASSERT_TRUE(saveImageFile(rt->newImage(), "picture", c.format));
        const std::vector<std::uint8_t> saved = files().read(files().writablePath() + "saved");
        EXPECT_FALSE(saved.empty());
        EXPECT_TRUE(saved == files().read(files().writablePath() + "picture"));
    }
}

// A render target's draws wait until its pixels are needed and then go in bands of rows, on
// several threads, beside the encoder when saved. None of it shows: a texture drawn into
// another and changed afterwards, scaled, turned and half-pixel pictures, additive and erase
// blends give the same files whether every step is read back at once (each draw then done
// before the next), the targets keep a straight copy (every draw done at once, in one piece),
// or nothing is read before the saves; nor does a mostly opaque picture over earlier draws.
TEST_F(RenderTextureTest, DrawsThatWaitGiveTheFilesThatDrawingAtOnceGives) {
    enum class Mode { Deferred, ReadEveryStep, StraightCopy };
    auto play = [&](Mode mode) {
        auto inner = RenderTexture::create(256, 256);
        auto photo = RenderTexture::create(512, 384);  // whole JPEG blocks
        auto odd = RenderTexture::create(500, 301);    // not
        auto nicked = RenderTexture::create(128, 96);  // opaque, then see-through in places
        if (mode == Mode::StraightCopy)
            for (RenderTexture* rt : {inner.get(), photo.get(), odd.get(), nicked.get()}) rt->getTexture()->mutableImage();
        auto step = [&] {
            if (mode != Mode::ReadEveryStep) return;
            for (RenderTexture* rt : {inner.get(), photo.get(), odd.get(), nicked.get()}) rt->newImage();
        };
        const TexturePtr bands = twoBandTexture(60, 40, {250, 120, 10, 255}, {0, 200, 90, 160});
        SpritePtr scaled = Sprite::createWithTexture(bands);
        scaled->setScale(3.3f);
        scaled->setPosition(200.5f, 150.5f);
        SpritePtr turned = Sprite::createWithTexture(bands);
        turned->setRotation(33);
        turned->setScale(2.1f);
        turned->setPosition(300.25f, 220.75f);
        turned->setOpacity(200);
        SpritePtr glow = solidSprite(90, 70, {40, 60, 200, 120}, 260.5f, 180);
        glow->setBlendFunc(BlendFunc::additive());
        SpritePtr hole = solidSprite(50, 50, {255, 255, 255, 180}, 128, 128);
        hole->setBlendFunc(BlendFunc::erase());
        SpritePtr framed = Sprite::createWithTexture(inner->getTexture());
        framed->setFlippedY(true);
        framed->setScale(0.75f);
        framed->setPosition(380.5f, 120.5f);
        inner->setPosition(128.5f, 250);
        // Opaque but for a hole, at whole pixels: where it is opaque it hides what lies below.
        auto window = RenderTexture::create(300, 200);
        window->setPosition(250, 180);
        window->clear(0.7f, 0.3f, 0.1f, 1);
        window->drawNode(hole.get());
        SpritePtr halfway = Sprite::createWithTexture(bands);  // unscaled, half pixels off
        halfway->setPosition(250.5f, 170.5f);
        // Opaque inside a see-through frame, at whole pixels: its inside hides what lies below.
        const TexturePtr framedInside = solidTexture(200, 150, {30, 140, 200, 255});
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                if (x < 12 || x >= 188 || y < 5)
                    framedInside->mutableImage().rgba[(std::size_t(y) * 200 + std::size_t(x)) * 4 + 3] = y < 5 ? 120 : 0;
        SpritePtr plate = Sprite::createWithTexture(framedInside);
        plate->setPosition(300, 300);

        inner->clear(0.2f, 0.4f, 0.6f, 1);
        inner->drawNode(turned.get());
        inner->drawNode(hole.get());
        step();
        for (RenderTexture* rt : {photo.get(), odd.get()}) {
            rt->clear(0.2f, 0.6f, 0.4f, 1);
            rt->begin();
            // An opaque background over all of it, or over all but the last column at a position
            // a hair off whole pixels (its copy sets that column too, to transparent).
            if (rt == odd.get()) rt->drawNode(solidSprite(512, 384, {90, 80, 70, 255}, 256, 192).get());
            else rt->drawNode(solidSprite(511, 384, {90, 80, 70, 255}, 255.5004f, 192).get());
            rt->drawNode(scaled.get());
            rt->drawNode(inner.get());
            rt->drawNode(halfway.get());
            rt->drawNode(plate.get());
            rt->drawNode(window.get());
            rt->drawNode(glow.get());
            rt->end();
        }
        step();
        // The texture drawn changes after it was drawn into the others, then shows again.
        inner->begin();
        inner->drawNode(scaled.get());
        inner->end();
        // So does the window, which then hides less of what is drawn before it.
        hole->setPosition(40, 60);
        window->drawNode(hole.get());
        step();
        SpritePtr dot = solidSprite(9, 7, {200, 30, 220, 230});
        for (RenderTexture* rt : {photo.get(), odd.get()}) {
            rt->drawNode(framed.get());
            rt->drawNode(turned.get());
            rt->drawNode(window.get());
            for (int i = 0; i < 100; ++i) {  // more than are kept waiting
                dot->setPosition(float(i * 37 % 480) + 0.5f, float(i * 23 % 280));
                rt->drawNode(dot.get());
            }
        }
        // A nick that leaves some rows see-through, with light added over it.
        SpritePtr nick = solidSprite(40, 30, {255, 255, 255, 200}, 20, 10);
        nick->setBlendFunc(BlendFunc::erase());
        SpritePtr light = solidSprite(60, 50, {40, 220, 90, 140}, 30, 20);
        light->setBlendFunc(BlendFunc::additive());
        nicked->clear(0.3f, 0.2f, 0.5f, 1);
        nicked->begin();
        nicked->drawNode(nick.get());
        nicked->drawNode(light.get());
        nicked->end();
        step();
        std::vector<std::vector<std::uint8_t>> saved;
        int n = 0;
        for (RenderTexture* rt : {inner.get(), photo.get(), odd.get(), nicked.get()}) {
            for (ImageFormat format : {ImageFormat::Jpeg, ImageFormat::Png}) {
                const std::string name = "out" + std::to_string(n++);
                EXPECT_TRUE(rt->saveToFile(name, format));
                saved.push_back(files().read(files().writablePath() + name));
            }
        }
        return saved;
    };
    const auto deferred = play(Mode::Deferred);
    EXPECT_TRUE(deferred == play(Mode::ReadEveryStep));
    EXPECT_TRUE(deferred == play(Mode::StraightCopy));
}

TEST_F(RenderTextureTest, SaveReportsFailureAndLeavesNoFile) {
    auto rt = RenderTexture::create(8, 8);
    const std::string folder = files().writablePath() + "taken";
    ::mkdir(folder.c_str(), 0755);  // a folder already holds the name
    EXPECT_FALSE(rt->saveToFile("taken", ImageFormat::Png));
    EXPECT_FALSE(rt->saveToFile("/nonexistent-folder/x.png", ImageFormat::Png));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder/x.png"));
}

TEST_F(RenderTextureTest, NestedTextureIsDrawnUprightIntoAnother) {
    auto inner = RenderTexture::create(20, 20);
    inner->drawNode(solidSprite(20, 10, kRed, 0, 10).get());  // upper half red
    inner->setPosition(50, 50);
    auto outer = RenderTexture::create(100, 100);
    outer->drawNode(inner.get());
    EXPECT_TRUE(colourNear(texel(*outer, 50, 55), kRed, 0));
    EXPECT_TRUE(colourNear(texel(*outer, 50, 45), {0, 0, 0, 0}, 0));
    // A texture drawing itself changes nothing.
    outer->drawNode(outer.get());
    EXPECT_TRUE(colourNear(texel(*outer, 50, 55), kRed, 0));
}

TEST_F(RenderTextureTest, FlippedSpriteOfTheTextureStandsUprightOutlivesItAndSavingLeavesItShown) {
    auto rt = RenderTexture::create(40, 40);
    rt->drawNode(solidSprite(40, 20, kRed, 0, 20).get());  // upper half red
    SpritePtr shown = Sprite::createWithTexture(rt->getTexture());
    shown->setFlippedY(true);
    shown->setPosition(300, 300);
    scene()->addChild(shown);
    ASSERT_TRUE(rt->saveToFile("poster.png", ImageFormat::Png));
    EXPECT_TRUE(colourNear(storedPixel(readPicture("poster.png"), 20, 5), kRed, 0));
    rt.reset();  // the render texture goes; the sprite keeps its texture
    const Image picture = screen();
    EXPECT_TRUE(colourNear(pixelUp(picture, 300, 310), kRed, 0));
    EXPECT_TRUE(colourNear(pixelUp(picture, 300, 290), kBlack, 0));
}

// A layer that takes its snapshot in init, before any scene runs it.
class SnapshotLayer : public Layer {
public:
    bool init() override {
        snapshot = RenderTexture::create(64, 64);
        SpritePtr dish = solidSprite(32, 32, kBlue, 16, 16);
        addChild(dish);
        snapshot->drawNode(dish.get());
        dish->setVisible(false);
        snapshot->setPosition(32, 32);
        addChild(snapshot, 10);
        return true;
    }
    RenderTexturePtr snapshot;
};

TEST_F(RenderTextureTest, WorksInALayersInitBeforeItsSceneRuns) {
    auto layer = makeNode<SnapshotLayer>();
    EXPECT_TRUE(colourNear(texel(*layer->snapshot, 32, 32), kBlue, 0));
    auto next = Scene::create();
    next->addChild(layer);
    director().replaceScene(next);
    frames(1);
    EXPECT_TRUE(colourNear(pixelUp(screen(), 32, 32), kBlue, 0));
}

}  // namespace
