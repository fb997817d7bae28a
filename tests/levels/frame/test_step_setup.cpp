// What every step looks like when it has been opened: the scale factors, the menu bar, the
// Next button, the notes popup with its recipe ticks, and the opener's globals and fade.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/menu.h"
#include "engine/sprite.h"
#include "frame_test.h"

namespace {

// --- scale factors ----------------------------------------------------------------------

struct ScreenCase {
    float width, height;
    float scaleX, scaleY, baseScale;
};

class ScaleFactorTest : public FrameTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = {GetParam().width, GetParam().height};
        return options;
    }
};

TEST_P(ScaleFactorTest, ButtonsKeepTheirProportionsWhilePositionsFollowTheScreen) {
    const ScreenCase& c = GetParam();
    LevelFrame* step = open("BaconHam_Level1");  // its work area is centred on design x 319
    ASSERT_NE(step, nullptr);
    EXPECT_FLOAT_EQ(step->scaleX, c.scaleX);
    EXPECT_FLOAT_EQ(step->scaleY, c.scaleY);
    EXPECT_FLOAT_EQ(step->baseScale, c.baseScale);
    EXPECT_FLOAT_EQ(step->shiftX, (c.scaleX - c.baseScale) * 319);

    EXPECT_FLOAT_EQ(step->menuButton->getPositionX(), 68 * c.scaleX);
    EXPECT_FLOAT_EQ(step->menuButton->getPositionY(), 695 * c.scaleY);
    EXPECT_FLOAT_EQ(step->menuButton->getScaleX(), c.baseScale);
    EXPECT_FLOAT_EQ(step->menuButton->getScaleY(), c.baseScale);
    // The shade of the notes popup covers the whole screen.
    engine::Node* shade = game().find("notesLayer/notesShade");
    ASSERT_NE(shade, nullptr);
    EXPECT_FLOAT_EQ(shade->getScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(shade->getScaleY(), c.scaleY);
    EXPECT_FLOAT_EQ(step->background->getScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(step->background->getScaleY(), c.scaleY);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScaleFactorTest,
                         ::testing::Values(ScreenCase{1024, 768, 1, 1, 1}, ScreenCase{1280, 720, 1.25f, 0.9375f, 0.9375f},
                                           ScreenCase{1024, 1536, 1, 2, 1}),
                         [](const ::testing::TestParamInfo<ScreenCase>& each) {
                             return std::to_string(static_cast<int>(each.param.width)) + "x" +
                                    std::to_string(static_cast<int>(each.param.height));
                         });

// --- the frame of each step, as a table -------------------------------------------------

struct FrameRow {
    std::string step;
    const char* scene;
    int levelNumber;
    int fadeFrames;
    int menuZ;
    const char* nextPicture;
    float nextY;
    int nextTag;  // -1: none
    float ingredientsY;  // 0: no ingredients button
    const char* dishNote;
    std::vector<engine::Vec2> ticks;
    std::vector<int> shownAtStart;
};

std::vector<engine::Vec2> column(std::vector<float> xs, std::vector<float> ys) {
    std::vector<engine::Vec2> points;
    for (std::size_t i = 0; i < ys.size(); ++i) points.push_back({xs.size() == 1 ? xs[0] : xs[i], ys[i]});
    return points;
}

const std::vector<FrameRow>& frameRows() {
    const auto omelet = column({246}, {310, 258, 198, 132, 75});
    const auto bacon = column({250}, {295, 229, 166});
    const auto eggBacon = column({270}, {288, 224, 169, 100});
    const auto corn = column({277, 276, 276, 279}, {308, 240, 166, 91});
    const auto juice = column({263}, {277, 193});
    const auto croissant = column({238}, {313, 266, 215, 168, 121, 73});
    const auto muffin = column({275}, {313, 266, 215, 168, 121, 73});
    const std::vector<int> all5{0, 1, 2, 3, 4};
    const std::vector<int> all6{0, 1, 2, 3, 4, 5};
    const char* next = "BT_Level_Next.png";
    const char* camera = "BT_Camera.png";
    static const std::vector<FrameRow> rows{
        {"Omelet_Level1", "Omelet_Level1", 1, 15, 10, next, 585, -1, 590, "omelete_note.png", omelet, {}},
        {"Omelet_Level2", "Omelet_Level2", 2, 15, 10, next, 585, -1, 590, "omelete_note.png", omelet, {0, 1, 2}},
        {"Omelet_Level3", "Omelet_Level3", 3, 15, 10, next, 595, -1, 590, "omelete_note.png", omelet, all5},
        {"Omelet_Level4", "Omelet_Level4", 4, 15, 10, next, 595, -1, 590, "omelete_note.png", omelet, all5},
        {"Omelet_Level5", "Omelet_Level5", 5, 15, 15, next, 595, -1, 590, "omelete_note.png", omelet, all5},
        {"BaconHam_Level1", "BaconHam_Level1", 1, 15, 11, next, 585, -1, 580, "bacon_note.png", bacon, {}},
        {"BaconHam_Level2", "BaconHam_Level2", 2, 15, 11, next, 585, -1, 580, "bacon_note.png", bacon, {0}},
        {"BaconHam_Level3", "BaconHam_Level3", 3, 15, 11, camera, 585, -1, 0, "bacon_note.png", eggBacon, {}},
        {"CornFlakes_Level1", "CornFlakes_Level1", 1, 15, 12, next, 585, -1, 590, "corn_flakes_note.png", corn, {}},
        {"CornFlakes_Level2", "CornFlakes_Level2", 2, 15, 12, camera, 585, -1, 590, "corn_flakes_note.png", corn, {1, 2, 3}},
        {"FryEgg_Level1", "FryEgg_Level1", 1, 15, 11, next, 585, -1, 580, "eggbacon_note.png", eggBacon, {}},
        {"FryEgg_Level2", "FryEgg_Level2", 2, 60, 15, camera, 585, -1, 0, "eggbacon_note.png",
         column({103}, {447, 399, 351, 305, 256, 208, 159, 113}), {}},
        {"Juice_Level1", "Juice_Level1", 1, 15, 10, next, 585, -1, 580, "juice_note.png", juice, {}},
        {"Juice_Level2", "Juice_Level2", 2, 15, 10, next, 585, -1, 580, "juice_note.png", juice, {1}},
        {"Juice_Level3", "Juice_Level3", 3, 15, 10, next, 585, 0, 0, "juice_note.png", juice, {0, 1}},
        {"Croissant_Level1", "Croissant_Level1", 1, 15, 10, next, 585, -1, 590, "crossiant_note.png", croissant, {}},
        {"Croissant_Level2", "Croissant_Level2", 2, 15, 10, next, 585, -1, 590, "crossiant_note.png", croissant, all6},
        {"Croissant_Level3", "Croissant_Level3", 3, 15, 10, next, 585, -1, 590, "crossiant_note.png", croissant, all6},
        {"Croissant_Level4", "Croissant_Level4", 4, 15, 10, next, 585, -1, 590, "crossiant_note.png", croissant, all6},
        {"Croissant_Level5", "Croissant_Level5", 5, 15, 10, next, 585, 1, 590, "crossiant_note.png", croissant, all6},
        {"Egg_Muffin_1", "Egg_Muffin_1", 1, 15, 10, next, 585, -1, 590, "egg_muffin_note.png", muffin, {}},
        {"Egg_Muffin_2", "Egg_Muffin_2", 2, 15, 10, next, 585, -1, 590, "egg_muffin_note.png", muffin, {0, 1, 3}},
        {"Egg_Muffin_3", "Egg_Muffin_3", 3, 15, 10, next, 585, -1, 590, "egg_muffin_note.png", muffin, all6},
        {"Egg_Muffin_4", "Egg_Muffin_4", 4, 15, 10, next, 585, -1, 590, "crossiant_note.png", croissant, all6},
        {"Egg_Muffin_5", "Egg_Muffin_5", 5, 15, 14, camera, 585, -1, 590, "egg_muffin_note.png", muffin, all6},
    };
    return rows;
}

using StepFrameTest = FrameTest;

TEST_F(StepFrameTest, EveryStepOpensWithItsMenuBarNextButtonAndNotesPopup) {
    ASSERT_EQ(frameRows().size(), step_registry::allSteps().size());
    for (const FrameRow& row : frameRows()) {
        SCOPED_TRACE(row.scene);
        indexScene = 0;
        LevelNumber = 0;
        ASSERT_TRUE(game().go(openerOf(row.step)));
        EXPECT_EQ(game().sceneName(), row.scene);
        EXPECT_EQ(indexScene, 1);
        EXPECT_EQ(LevelNumber, row.levelNumber);
        game().frames(row.fadeFrames - 2);
        EXPECT_TRUE(engine::director().isTransitioning());
        game().frames(1);
        EXPECT_FALSE(engine::director().isTransitioning());

        LevelFrame* step = runningStep();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->getName(), row.scene);
        EXPECT_FALSE(step->menuOpen);
        EXPECT_FALSE(step->started);
        EXPECT_EQ(step->soundBusy, 0);

        // Menu bar: Sound, Home, More games, Menu, Next and, where the step has one, Ingredients.
        engine::Menu* bar = step->menuBar;
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getName(), "menuBar");
        EXPECT_EQ(bar->getLocalZOrder(), row.menuZ);
        std::vector<std::string> names;
        for (const engine::NodePtr& item : bar->getChildren()) names.push_back(item->getName());
        std::vector<std::string> expected{"soundButton", "homeButton", "moreGamesButton", "menuButton", "nextButton"};
        if (row.ingredientsY > 0) expected.push_back("ingredientsButton");
        EXPECT_EQ(names, expected);
        EXPECT_EQ(step->ingredientsButton != nullptr, row.ingredientsY > 0);
        if (step->ingredientsButton) {
            EXPECT_FLOAT_EQ(step->ingredientsButton->getPositionY(), row.ingredientsY);
        }
        EXPECT_FALSE(step->homeButton->isVisible());
        EXPECT_TRUE(step->homeButton->isEnabled());
        EXPECT_FALSE(step->soundButton->isVisible());
        EXPECT_TRUE(step->menuButton->isVisible());

        engine::MenuItemImage* next = step->nextButton;
        EXPECT_EQ(next->getNormalImage()->getPictureName(), row.nextPicture);
        EXPECT_EQ(next->getSelectedImage()->getPictureName(), row.nextPicture);
        EXPECT_FLOAT_EQ(next->getPositionX(), 956);
        EXPECT_FLOAT_EQ(next->getPositionY(), row.nextY);
        EXPECT_EQ(next->getTag(), row.nextTag);
        EXPECT_FALSE(next->isVisible());
        EXPECT_FALSE(next->isEnabled());
        EXPECT_EQ(next->getNumberOfRunningActions(), 1);  // the pulse, already running

        // Notes popup: hidden, the board at scale 0 where it will fly from.
        EXPECT_FALSE(step->notesLayer->isVisible());
        EXPECT_EQ(step->notesLayer->getLocalZOrder(), 50);
        EXPECT_FLOAT_EQ(step->noteBoard->getScaleX(), 0);
        const engine::Vec2 rest = step->ingredientsButton ? step->ingredientsButton->getPosition()
                                  : row.step == "FryEgg_Level2" ? engine::Vec2(68, 580)
                                                           : engine::Vec2(0, 0);
        EXPECT_EQ(step->noteBoard->getPosition(), rest);
        EXPECT_EQ(step->dishNote->getPictureName(), row.dishNote);
        ASSERT_EQ(step->ticks.size(), row.ticks.size());
        for (std::size_t i = 0; i < row.ticks.size(); ++i) {
            SCOPED_TRACE("ticks" + std::to_string(i));
            engine::Sprite* tick = step->ticks[i];
            EXPECT_EQ(tick->getName(), "ticks" + std::to_string(i));
            EXPECT_EQ(tick->getParent(), step->dishNote);
            EXPECT_EQ(tick->getPosition(), row.ticks[i]);
            const bool shown = std::find(row.shownAtStart.begin(), row.shownAtStart.end(), static_cast<int>(i)) !=
                               row.shownAtStart.end();
            EXPECT_EQ(tick->isVisible(), shown);
        }
    }
}

TEST_F(StepFrameTest, ATapOnTheMenuCornerReachesOnlyTheMenuButton) {
    LevelFrame* step = open("Omelet_Level3");  // input on from the start
    ASSERT_NE(step, nullptr);
    game().tap(engine::Vec2(68, 695));
    EXPECT_TRUE(step->menuOpen);
    EXPECT_TRUE(game().isShown("homeButton"));
    // The sound button was not pressed: the stored setting is as the launch left it.
    EXPECT_TRUE(engine::store().getBool(stored_keys::isSound));
}

TEST_F(StepFrameTest, TheNextButtonPulsesBetweenItsTwoScalesOncePerSecond) {
    LevelFrame* step = open("Omelet_Level3");
    ASSERT_NE(step, nullptr);
    float low = 10, high = 0;
    for (int frame = 0; frame < 120; ++frame) {
        game().frames(1);
        low = std::min(low, step->nextButton->getScaleX());
        high = std::max(high, step->nextButton->getScaleX());
    }
    EXPECT_NEAR(low, 0.95f, 1e-4f);
    EXPECT_NEAR(high, 1.05f, 1e-4f);
}

}  // namespace
