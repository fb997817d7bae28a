// Fried-egg step 2 through the touch dispatch: the plate rebuilt for every mould (and for a
// mould number that names none), bites that erase the snapshot where the finger lands, and
// the camera's titled photo of the whole plate before the photo screen.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/image.h"
#include "fryegg_test.h"
#include "levels/fryegg/fryegg_level2.h"
#include "levels/kitchen/bite_eating.h"

namespace {

using FryEggStep2Test = FryEggStepTest;
using Step = FryEgg_Level2;

std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
// The pixel of a picture (rows top first) under a world point.
const std::uint8_t* pixelAt(const engine::Image& image, engine::Vec2 world) {
    const auto x = static_cast<std::size_t>(world.x);
    const auto y = static_cast<std::size_t>(image.height - 1 - static_cast<int>(world.y));
    return &image.rgba[(y * static_cast<std::size_t>(image.width) + x) * 4];
}

TEST_P(FryEggStep2Test, ThePlateShowsTheChosenMouldsEggAtItsHeightAndAnyOtherNumberAsMouldOne) {
    const struct {
        int selected, shown;
        float lift;
    } rows[] = {{1, 1, 10}, {2, 2, 10}, {3, 3, 10}, {4, 4, 0}, {5, 5, 10}, {6, 6, -5}, {0, 1, 10}, {7, 1, 10}, {-3, 1, 10}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.selected);
        gameState.selectedShape = row.selected;
        auto* step = static_cast<Step*>(open("FryEgg_Level2"));
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->plateEgg->getPictureName(), "egg_screen2_shape" + std::to_string(row.shown) + "_5.png");
        EXPECT_FLOAT_EQ(step->plateEgg->getPositionY(), step->plateGroup->getContentSize().height / 2 + row.lift);
        EXPECT_FALSE(step->plateGroup->isVisible());
        EXPECT_TRUE(step->snapshotTexture->isVisible());
        EXPECT_EQ(gameState.selectedShape, row.selected);  // the choice itself is left as it is
    }
    EXPECT_TRUE(game().missingAssets().empty()) << game().missingAssets().front();
}

TEST_P(FryEggStep2Test, TheLabelDropsThenTheMenuBarAndTheBackKeyAnswer) {
    auto* step = static_cast<Step*>(open("FryEgg_Level2"));
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(inputOn(step));
    ASSERT_TRUE(game().waitUntil([step] { return inputOn(step); }, 1.5));
    EXPECT_NEAR(step->tapToEatLabel->getPositionY(), step->plateGroup->getPositionY() + 200 * baseScale(), 0.5);
    step->onMenu(nullptr);
    EXPECT_TRUE(step->menuOpen);
    step->onMenu(nullptr);
    game().keyBack();
    EXPECT_EQ(quitPopups(step), 1);
    EXPECT_FALSE(inputOn(step));
}

TEST_P(FryEggStep2Test, BitesEraseWhereTheyLandAndTheCameraPhotographsTheWholePlateWithTheTitle) {
    gameState.selectedShape = 3;
    auto* step = static_cast<Step*>(open("FryEgg_Level2"));
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(game().waitUntil([step] { return inputOn(step); }, 2.0));

    // Beside the plate: no bite.
    game().tapAt(design(60, 700));
    EXPECT_EQ(step->biteCount, 0);
    EXPECT_TRUE(step->tapToEatLabel->isVisible());

    const engine::Vec2 onEgg = worldCentre(step->plateEgg) + engine::Vec2(10, 6);
    EXPECT_EQ(pixelAt(step->snapshotTexture->newImage(), onEgg)[3], 255);
    const std::size_t mark = effectCount();
    game().tapAt(onEgg);
    EXPECT_EQ(step->biteCount, 1);
    EXPECT_FALSE(step->tapToEatLabel->isVisible());
    const engine::Image bitten = step->snapshotTexture->newImage();
    EXPECT_EQ(pixelAt(bitten, onEgg)[3], 0);
    const engine::Vec2 farCorner = worldBox(step->plateGroup).origin + engine::Vec2(4, 4);
    EXPECT_EQ(pixelAt(bitten, farCorner)[3], 255);
    game().advance(0.35);
    EXPECT_EQ(played(mark, "yummy.mp3"), 1);
    EXPECT_EQ(played(mark, bite_eating::kCrunch), 1);
    // The plate's rim is part of the plate: a bite there too.
    game().tapAt(farCorner + engine::Vec2(2, 2));
    EXPECT_EQ(step->biteCount, 2);

    ASSERT_TRUE(game().waitUntil([step] { return step->nextButton->isVisible(); }, 1.0));
    game().advance(1.2);
    engine::Image screen;
    ASSERT_TRUE(engine::renderRunningScene(screen));
    game().tap(step->nextButton);
    EXPECT_FALSE(inputOn(step));
    game().advance(0.38);
    EXPECT_EQ(game().sceneName(), "FryEgg_Level2");
    ASSERT_TRUE(game().waitUntil([this] { return game().sceneName() == "Certificate"; }, 0.3));

    // The photo shows the egg where the screen showed the bitten plate, and the title.
    engine::Image photo;
    ASSERT_TRUE(engine::decodeImage(readAll(game().writableFile(bite_eating::kPhotoFile)), photo));
    ASSERT_EQ(photo.width, static_cast<int>(GetParam().width));
    auto distance = [&](engine::Vec2 world) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(int(pixelAt(photo, world)[c]) - int(pixelAt(screen, world)[c]));
        return d;
    };
    EXPECT_GT(distance(onEgg), 40);
    EXPECT_GT(distance(design(512, 525) + engine::Vec2(-40, 8)), 40);
    EXPECT_LT(distance(design(230, 430)), 40);  // the kitchen behind is the same
}

INSTANTIATE_TEST_SUITE_P(Screens, FryEggStep2Test, kitchenScreens(), screenName);

}  // namespace
