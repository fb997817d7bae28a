// Snapshot and erase, in pixels: a frozen picture of part of a kitchen over the live scene,
// and brush stamps that make it transparent so the live scene below shows through.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "levels/kitchen/snapshot_erase.h"
#include "support/game_test.h"

namespace {

using engine::Vec2;

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// A sprite of one colour (straight alpha).
engine::SpritePtr solid(int width, int height, Rgba colour, const std::string& key) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width * height) * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = static_cast<std::uint8_t>(colour.r);
        image.rgba[i + 1] = static_cast<std::uint8_t>(colour.g);
        image.rgba[i + 2] = static_cast<std::uint8_t>(colour.b);
        image.rgba[i + 3] = static_cast<std::uint8_t>(colour.a);
    }
    return engine::Sprite::createWithTexture(std::make_shared<engine::Texture>(std::move(image), key));
}

Rgba at(const engine::Image& image, Vec2 world) {
    const int x = static_cast<int>(world.x);
    const int y = image.height - 1 - static_cast<int>(world.y);
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

constexpr Rgba kBlue{0, 0, 200, 255};
constexpr Rgba kRed{200, 0, 0, 255};
constexpr Rgba kGreen{0, 180, 0, 255};
const engine::Size kVisible{320, 240};

// A small kitchen: a blue background, an empty green plate, a red dish on it, and the
// snapshot texture with an opaque brush parked far away.
class SnapshotEraseTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        background = solid(320, 240, kBlue, "test-background");
        background->setPosition(160, 120);
        layer->addChild(background, 0);
        plate = solid(120, 120, kGreen, "test-plate");
        plate->setPosition(160, 120);
        layer->addChild(plate, 1);
        dish = solid(100, 100, kRed, "test-dish");
        dish->setPosition(160, 120);
        layer->addChild(dish, 2);
        // As the steps' set-up makes it: the visible size, at the centre, hidden.
        engine::RenderTexturePtr made = engine::RenderTexture::create(320, 240);
        made->setPosition(160, 120);
        made->setVisible(false);
        layer->addChild(made, 10);
        texture = made.get();
        brush = solid(20, 20, {255, 255, 255, 255}, "test-brush");
        brush->setBlendFunc(engine::BlendFunc::erase());
        brush->setPosition(snapshot_erase::kParked);
        layer->addChild(brush, snapshot_erase::kBrushDrawOrder);
    }
    engine::Image render() {
        engine::Image image;
        EXPECT_TRUE(engine::renderScene(scene.get(), 320, 240, image));
        return image;
    }
    void snapshotDish() {
        snapshot_erase::takeSnapshot(texture, kVisible, {{background.get(), plate.get(), dish.get()}, nullptr,
                                                         [this] { dish->setVisible(false); }});
    }

    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<engine::Layer> layer;
    engine::SpritePtr background, plate, dish, brush;
    engine::RenderTexture* texture = nullptr;
};

TEST_F(SnapshotEraseTest, AStampBeforeTheSnapshotShowsNothing) {
    const engine::Image before = render();
    snapshot_erase::eraseAt(texture, brush.get(), {160, 120});
    EXPECT_EQ(at(render(), {160, 120}), at(before, {160, 120}));
    EXPECT_EQ(at(before, {160, 120}), kRed);
}

TEST_F(SnapshotEraseTest, AStampMakesThePictureTransparentWhereTheBrushIsAndKeepsItsColour) {
    snapshotDish();
    EXPECT_TRUE(texture->isVisible());
    EXPECT_FALSE(dish->isVisible());
    engine::Image screen = render();
    EXPECT_EQ(at(screen, {160, 120}), kRed);  // the picture stands in for the hidden dish
    EXPECT_EQ(at(screen, {20, 20}), kBlue);

    snapshot_erase::eraseAt(texture, brush.get(), {160, 120});
    EXPECT_EQ(brush->getPosition(), Vec2(160, 120));
    screen = render();
    EXPECT_EQ(at(screen, {160, 120}), kGreen);  // the empty plate, not the hidden dish
    EXPECT_EQ(at(screen, {185, 120}), kRed);    // beside the brush
    const engine::Image picture = texture->newImage();
    EXPECT_EQ(at(picture, {160, 120}), (Rgba{200, 0, 0, 0}));  // alpha only: the colour is kept

    // A stamp where the picture is already transparent changes nothing.
    snapshot_erase::erase(texture, brush.get());
    EXPECT_EQ(at(render(), {160, 120}), kGreen);
}

TEST_F(SnapshotEraseTest, AHalfTransparentBrushHalvesWhatIsThereAtEachStamp) {
    snapshotDish();
    engine::SpritePtr soft = solid(20, 20, {255, 255, 255, 128}, "test-soft-brush");
    soft->setBlendFunc(engine::BlendFunc::erase());
    layer->addChild(soft, snapshot_erase::kBrushDrawOrder);
    snapshot_erase::eraseAt(texture, soft.get(), {160, 120});
    EXPECT_NEAR(at(texture->newImage(), {160, 120}).a, 127, 1);
    snapshot_erase::erase(texture, soft.get());
    EXPECT_NEAR(at(texture->newImage(), {160, 120}).a, 63, 1);
    EXPECT_EQ(at(texture->newImage(), {160, 120}).r, 200);
}

TEST_F(SnapshotEraseTest, ABrushDrawnInTheSnapshotItselfCutsColourAndAlphaTogether) {
    brush->setPosition(100, 100);
    snapshot_erase::takeSnapshot(texture, kVisible, {{background.get(), brush.get()}, nullptr, nullptr});
    EXPECT_EQ(at(texture->newImage(), {100, 100}), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(at(texture->newImage(), {20, 20}), kBlue);
}

}  // namespace
