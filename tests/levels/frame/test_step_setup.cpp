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
    // The visible size the session is started with, in the same units as the 1024 x 768 design.
    float width, height;
    // The factors the step must compute for that size: width / 1024, height / 768, and the smaller
    // of the two as baseScale. For 1280 x 720 that is 1.25, 0.9375 and 0.9375.
    float scaleX, scaleY, baseScale;
};

class ScaleFactorTest : public FrameTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // Puts the parameter's size into the session options, so each case runs on its own screen; the
    // other options keep their defaults.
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
    // The shift makes up for a work area drawn at baseScale but centred by scaleX. At 1280 x 720
    // it is (1.25 - 0.9375) * 319 = 99.6875; where scaleX equals baseScale, as on the other two
    // screens, it is 0.
    EXPECT_FLOAT_EQ(step->shiftX, (c.scaleX - c.baseScale) * 319);

    // Positions take each axis's own factor while the picture takes baseScale on both axes, so it
    // is never stretched. At 1280 x 720 the button sits at (85, 651.5625) with scale 0.9375.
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
                             // The cast drops the decimals std::to_string gives a float: a test
                             // name may not contain a dot. The second case becomes "1280x720".
                             return std::to_string(static_cast<int>(each.param.width)) + "x" +
                                    std::to_string(static_cast<int>(each.param.height));
                         });

// --- the frame of each step, as its definition and row say ------------------------------

using StepFrameTest = FrameTest;

TEST_F(StepFrameTest, EveryStepOpensWithItsMenuBarNextButtonAndNotesPopup) {
    // The fixed count keeps the loop below from passing on an empty or shortened registry; it has
    // to change when a step is added or removed.
    ASSERT_EQ(step_registry::allSteps().size(), 25u);
    for (const StepDefinition* definition : step_registry::allSteps()) {
        SCOPED_TRACE(definition->name);
        // Cleared on every round, so that a value left by the previous step cannot pass for one
        // the opener has set.
        gameState.indexScene = 0;
        gameState.LevelNumber = 0;
        ASSERT_TRUE(game().go(definition->openerName));
        EXPECT_EQ(game().sceneName(), definition->name);
        EXPECT_EQ(gameState.indexScene, 1);
        EXPECT_EQ(gameState.FoodIndex, definition->foodIndex);
        EXPECT_EQ(gameState.LevelNumber, definition->number);
        // The fade length in frames at 60 per second; adding 0.5 rounds, since a product just
        // under a whole number would otherwise lose a frame. The two checks pin the end to one
        // frame: a 0.5 s fade gives 30, still running after 28 frames and over after 29.
        const int fadeFrames = static_cast<int>(definition->fadeSeconds * 60 + 0.5f);
        game().frames(fadeFrames - 2);
        EXPECT_TRUE(engine::director().isTransitioning());
        game().frames(1);
        EXPECT_FALSE(engine::director().isTransitioning());

        LevelFrame* step = runningStep();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->getName(), definition->name);
        EXPECT_FALSE(step->menuOpen);
        EXPECT_FALSE(step->started);
        EXPECT_EQ(step->soundBusy, 0);
        const MenuBarRow& row = step->step().menuBar;
        const NotesRow& notes = step->step().notes;

        // Menu bar: Sound, Home, More games, Menu, Next and, where the step has one, Ingredients.
        engine::Menu* bar = step->menuBar;
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getName(), "menuBar");
        EXPECT_EQ(bar->getLocalZOrder(), row.drawOrder);
        // Comparing the whole list also catches a wrong child order or an extra item, which
        // looking up single names would miss.
        std::vector<std::string> names;
        for (const engine::NodePtr& item : bar->getChildren()) names.push_back(item->getName());
        std::vector<std::string> expected{"soundButton", "homeButton", "moreGamesButton", "menuButton", "nextButton"};
        if (row.hasIngredients) expected.push_back("ingredientsButton");
        EXPECT_EQ(names, expected);
        EXPECT_EQ(step->ingredientsButton != nullptr, row.hasIngredients);
        if (step->ingredientsButton) {
            EXPECT_FLOAT_EQ(step->ingredientsButton->getPositionY(), row.ingredientsY);
        }
        // Hidden and enabled are separate states: the home button is already enabled while hidden,
        // whereas Next below starts both hidden and disabled.
        EXPECT_FALSE(step->homeButton->isVisible());
        EXPECT_TRUE(step->homeButton->isEnabled());
        EXPECT_FALSE(step->soundButton->isVisible());
        EXPECT_TRUE(step->menuButton->isVisible());

        engine::MenuItemImage* next = step->nextButton;
        EXPECT_EQ(next->getNormalImage()->getPictureName(), row.nextPicture);
        EXPECT_EQ(next->getSelectedImage()->getPictureName(), row.nextPicture);
        // Positions from here on are compared in plain design units, with no scale factor, so this
        // test relies on a screen where the factors are 1.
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
        // The board rests on the Ingredients button where the step has one; otherwise the step's
        // own notes row gives the place.
        const engine::Vec2 rest = step->ingredientsButton ? step->ingredientsButton->getPosition()
                                                          : notes.boardRestDesign;
        EXPECT_EQ(step->noteBoard->getPosition(), rest);
        EXPECT_EQ(step->dishNote->getPictureName(), notes.dishNote);
        // Fatal on a mismatch, because the loop uses the same index for the ticks and for the
        // row's tickX and tickY.
        ASSERT_EQ(step->ticks.size(), static_cast<std::size_t>(notes.tickCount));
        for (std::size_t i = 0; i < step->ticks.size(); ++i) {
            SCOPED_TRACE("ticks" + std::to_string(i));
            engine::Sprite* tick = step->ticks[i];
            EXPECT_EQ(tick->getName(), "ticks" + std::to_string(i));
            EXPECT_EQ(tick->getParent(), step->dishNote);
            EXPECT_EQ(tick->getPosition(), engine::Vec2(notes.tickX[i], notes.tickY[i]));
            // Bit i of shownAtStart stands for tick i: a value of 5, binary 101, would show ticks
            // 0 and 2 and hide the others.
            EXPECT_EQ(tick->isVisible(), (notes.shownAtStart & (1u << i)) != 0);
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
    // Both start outside the pulse's range, so the first frame replaces them.
    float low = 10, high = 0;
    // Two seconds at 60 frames per second, sampled after every frame, so a one-second pulse passes
    // both of its ends wherever it stood at the start.
    for (int frame = 0; frame < 120; ++frame) {
        game().frames(1);
        low = std::min(low, step->nextButton->getScaleX());
        high = std::max(high, step->nextButton->getScaleX());
    }
    EXPECT_NEAR(low, 0.95f, 1e-4f);
    EXPECT_NEAR(high, 1.05f, 1e-4f);
}

}  // namespace
