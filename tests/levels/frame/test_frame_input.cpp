// The input around the dish: the menu drawer, the input switch, the quit key, home, more
// games, and which overlays turn the frame's buttons away in which step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "frame_test.h"
#include "levels/fryegg/fryegg_level1.h"
#include "popups/ring_alert_extra.h"

namespace {

constexpr const char* kClick = "playSound.mp3";

using FrameInputTest = FrameTest;

engine::Vec2 at(const engine::Node* node) { return node->getPosition(); }

TEST_F(FrameInputTest, TheDrawerSlidesOutAndBackWithALockDuringEachSlide) {
    LevelFrame* step = open("Omelet_Level3");  // no intro: input on from the start
    ASSERT_NE(step, nullptr);

    std::size_t mark = effectCount();
    game().tap(step->menuButton);
    EXPECT_EQ(played(mark, kClick), 1);
    EXPECT_TRUE(step->menuOpen);  // at the press, not at the end of the slide
    EXPECT_TRUE(step->homeButton->isVisible());
    EXPECT_TRUE(step->soundButton->isVisible());
    EXPECT_FALSE(step->homeButton->isEnabled());
    EXPECT_FALSE(step->soundButton->isEnabled());
    EXPECT_FALSE(step->menuButton->isEnabled());
    EXPECT_TRUE(step->menuBar->isEnabled());

    mark = effectCount();
    game().tap(step->menuButton);  // during the slide: ignored
    EXPECT_EQ(played(mark, kClick), 0);
    EXPECT_TRUE(step->menuOpen);

    game().advance(0.25);
    EXPECT_EQ(at(step->homeButton), engine::Vec2(178, 695));
    EXPECT_EQ(at(step->soundButton), engine::Vec2(288, 695));
    EXPECT_TRUE(step->homeButton->isEnabled());
    EXPECT_TRUE(step->soundButton->isEnabled());
    EXPECT_TRUE(step->menuButton->isEnabled());
    EXPECT_FLOAT_EQ(step->menuButton->getScaleX(), step->baseScale);

    game().tap(step->menuButton);
    EXPECT_FALSE(step->menuOpen);
    EXPECT_TRUE(step->homeButton->isVisible());  // still sliding back
    game().advance(0.25);
    EXPECT_EQ(at(step->homeButton), engine::Vec2(68, 695));
    EXPECT_EQ(at(step->soundButton), engine::Vec2(68, 695));
    EXPECT_FALSE(step->homeButton->isVisible());
    EXPECT_FALSE(step->soundButton->isVisible());
    // Enabled but hidden: a tap where they wait reaches the Menu button only.
    EXPECT_TRUE(step->homeButton->isEnabled());
    game().tap(step->homeButton);
    EXPECT_EQ(game().sceneName(), "Omelet_Level3");
    EXPECT_TRUE(step->menuOpen);
}

TEST_F(FrameInputTest, TheInputSwitchTurnsTheListenerTheBarAndThePickerWidgetsAndRestoresThem) {
    struct Picker {
        std::string step;
        bool categoriesTouch;  // the category buttons' touch switch follows too
        bool itemsChange;      // the item buttons' enabled switch follows (touch never)
    };
    for (const Picker& picker : {Picker{"Omelet_Level3", true, false}, Picker{"Juice_Level1", false, true},
                                 Picker{"Croissant_Level3", false, false}, Picker{"Omelet_Level1", false, false}}) {
        LevelFrame* step = open(picker.step);
        ASSERT_NE(step, nullptr);
        SCOPED_TRACE(step->getName());
        dropRecipeNote(step);
        const bool hasPicker = picker.step != "Omelet_Level1";
        auto list = engine::ScrollView::create();
        auto category = engine::Button::create("video_btn.png");
        auto item = engine::Button::create("video_btn.png");
        step->addChild(list);
        step->addChild(category);
        step->addChild(item);
        kitchenOf(step)->itemScroll = list.get();
        kitchenOf(step)->categoryButtons = {category.get()};
        kitchenOf(step)->itemButtons = {item.get()};
        step->TouchStatus(true);
        game().tap(step->menuButton);  // an open drawer, kept through the switch
        game().advance(0.25);

        step->TouchStatus(false);
        EXPECT_FALSE(step->touchListener->isEnabled());
        EXPECT_FALSE(step->menuBar->isEnabled());
        EXPECT_EQ(list->isEnabled(), !hasPicker);
        EXPECT_EQ(list->isTouchEnabled(), !hasPicker);
        EXPECT_EQ(category->isEnabled(), !(hasPicker && picker.step != "Juice_Level1"));
        EXPECT_EQ(category->isTouchEnabled(), !picker.categoriesTouch);
        EXPECT_EQ(item->isEnabled(), !picker.itemsChange);
        EXPECT_TRUE(item->isTouchEnabled());
        // While it holds, no button of the bar answers.
        std::size_t mark = effectCount();
        game().tap(step->menuButton);
        EXPECT_EQ(played(mark, kClick), 0);

        step->TouchStatus(true);
        EXPECT_TRUE(step->touchListener->isEnabled());
        EXPECT_TRUE(step->menuBar->isEnabled());
        EXPECT_TRUE(list->isEnabled() && list->isTouchEnabled() && category->isEnabled() && category->isTouchEnabled() &&
                    item->isEnabled());
        EXPECT_TRUE(step->menuOpen);
        EXPECT_TRUE(step->homeButton->isVisible() && step->homeButton->isEnabled());
        EXPECT_FALSE(step->nextButton->isEnabled());
    }
}

TEST_F(FrameInputTest, AKeyReleaseOpensTheQuitPopupOnlyWhileTheMenuBarIsOn) {
    LevelFrame* step = open("Omelet_Level1");  // its recipe note holds the input off for 5 s
    ASSERT_NE(step, nullptr);
    std::size_t mark = effectCount();
    game().keyBack();
    EXPECT_EQ(played(mark, kClick), 0);
    EXPECT_EQ(quitPopups(step), 0);

    ASSERT_TRUE(game().waitUntil([step] { return step->menuBar->isEnabled(); }, 6.0));
    mark = effectCount();
    game().keyRelease(42);  // any key
    EXPECT_EQ(played(mark, kClick), 1);
    EXPECT_EQ(gameState.AlertIndexEx, RingAlertExtra::quitPopup);
    EXPECT_EQ(quitPopups(step), 1);
    EXPECT_FALSE(step->menuBar->isEnabled());
    EXPECT_FALSE(step->touchListener->isEnabled());

    mark = effectCount();
    game().keyBack();  // the popup is open: nothing more
    EXPECT_EQ(played(mark, kClick), 0);
    EXPECT_EQ(quitPopups(step), 1);
}

// What the step switches while a popup is open (a move ending, a hint, an animation starting)
// and where its input stands once the popup has closed.
TEST_F(FrameInputTest, ASwitchOnUnderAPopupWaitsForItsCloseUnlessASwitchOffCameAfter) {
    struct Case {
        bool notes;  // the notes popup, else the quit popup
        std::vector<bool> underPopup;
        bool onAfterClose;
    };
    const std::vector<Case> cases{
        {false, {}, true},           {false, {true}, true},  {false, {true, false}, false},
        {false, {false, true}, true}, {true, {true}, true},   {true, {false}, false},
    };
    for (const Case& c : cases) {
        LevelFrame* step = open("Omelet_Level3");  // no intro: input on from the start
        ASSERT_NE(step, nullptr);
        SCOPED_TRACE(::testing::Message() << (c.notes ? "notes" : "quit") << " with " << c.underPopup.size());
        if (c.notes) {
            game().tap(step->ingredientsButton);
        } else {
            game().keyBack();
        }
        ASSERT_TRUE(step->popupHoldsInput());
        for (bool on : c.underPopup) {
            step->TouchStatus(on);
            EXPECT_FALSE(step->touchListener->isEnabled());
            EXPECT_FALSE(step->menuBar->isEnabled());
        }
        if (c.notes) {
            game().advance(5.7);
        } else {
            game().tap(game().find("quitCloseButton"));
            game().advance(0.3);
        }
        EXPECT_FALSE(step->popupHoldsInput());
        EXPECT_EQ(step->touchListener->isEnabled(), c.onAfterClose);
        EXPECT_EQ(step->menuBar->isEnabled(), c.onAfterClose);
        step->TouchStatus(true);  // the step's own switch-on, once the popup is gone
        EXPECT_TRUE(step->menuBar->isEnabled());
    }
}

// The tools' entrance ends under the popup: a second back key still opens nothing, and the one
// popup closes with its first close.
TEST_F(FrameInputTest, OneQuitPopupAtATimeAndItClosesWithItsButton) {
    ASSERT_TRUE(game().go("onOmeletLevel1"));
    game().advance(5.1);
    LevelFrame* step = runningStep();
    ASSERT_NE(step, nullptr);
    game().keyBack();
    ASSERT_EQ(quitPopups(step), 1);
    game().advance(2.0);
    game().keyBack();
    EXPECT_EQ(quitPopups(step), 1);
    for (int close = 0; close < 2; ++close) {
        if (engine::Node* button = game().find("quitCloseButton")) game().tap(button);
        game().advance(0.5);
    }
    EXPECT_EQ(quitPopups(step), 0);
    EXPECT_TRUE(step->menuBar->isEnabled());
}

TEST_F(FrameInputTest, AKeyReleaseDuringADrawerSlideLeavesTheDrawerInItsNewState) {
    LevelFrame* step = open("Omelet_Level3");
    ASSERT_NE(step, nullptr);
    game().tap(step->menuButton);
    game().keyBack();
    EXPECT_EQ(quitPopups(step), 1);
    game().advance(0.3);
    EXPECT_TRUE(step->menuOpen);
    EXPECT_EQ(at(step->homeButton), engine::Vec2(178, 695));
    EXPECT_TRUE(step->homeButton->isEnabled());
}

TEST_F(FrameInputTest, HomeStopsTheLoopsAndLeavesForTheDishSelection) {
    LevelFrame* step = open("Omelet_Level3");
    ASSERT_NE(step, nullptr);
    game().tap(step->menuButton);
    game().advance(0.25);
    engine::audio().playEffect("fry.mp3", true);
    const int stops = engine::audio().stopAllCount();
    const std::size_t mark = effectCount();
    game().tap(step->homeButton);
    EXPECT_EQ(engine::audio().stopAllCount(), stops + 1);
    EXPECT_TRUE(engine::audio().activeLoops().empty());
    EXPECT_EQ(played(mark, kClick), 1);
    game().frames(1);  // the replacement takes effect with the next frame
    EXPECT_EQ(game().sceneName(), "LevelSelect");
    EXPECT_EQ(gameState.indexScene, 1);
    EXPECT_EQ(gameState.LevelNumber, 0);
}

TEST_F(FrameInputTest, MoreGamesOfflineOnlySqueezesAndClicks) {
    LevelFrame* step = open("Omelet_Level3");
    ASSERT_NE(step, nullptr);
    engine::audio().playEffect("fry.mp3", true);
    const int stops = engine::audio().stopAllCount();
    const std::size_t mark = effectCount();
    game().tap(step->moreGamesButton);
    EXPECT_EQ(played(mark, kClick), 1);
    EXPECT_EQ(engine::audio().stopAllCount(), stops);  // the loop plays on
    EXPECT_TRUE(game().hostCalled("isConnected"));
    EXPECT_FALSE(game().hostCalled("showMoreApps"));
    game().advance(0.15);
    EXPECT_LT(step->moreGamesButton->getScaleX(), step->baseScale);
    game().advance(0.3);
    EXPECT_FLOAT_EQ(step->moreGamesButton->getScaleX(), step->baseScale);
    EXPECT_EQ(game().sceneName(), "Omelet_Level3");
    EXPECT_TRUE(step->touchListener->isEnabled());
}

// Which frame buttons a shown notes popup (and, in fried-egg step 1, the mould board) turns
// away, step by step: a turned-away press makes no sound and changes nothing.
enum class NextGuard { Guarded, Open, DishHandler };
struct GuardRow {
    std::string step;
    bool menuGuarded;  // Menu, Home and More games
    bool soundGuarded;
    NextGuard next;
    bool mouldGuard;  // the mould board guards as well
};

TEST_F(FrameInputTest, GuardsOfTheFrameButtonsPerStep) {
        constexpr NextGuard G = NextGuard::Guarded, O = NextGuard::Open, D = NextGuard::DishHandler;
    const std::vector<GuardRow> rows{
        {"Omelet_Level1", true, true, G, false},   {"Omelet_Level2", true, true, G, false},   {"Omelet_Level3", true, true, G, false},
        {"Omelet_Level4", true, true, G, false},   {"Omelet_Level5", true, true, G, false},   {"BaconHam_Level1", true, true, G, false},
        {"BaconHam_Level2", true, true, G, false},   {"BaconHam_Level3", true, true, O, false},   {"CornFlakes_Level1", true, true, G, false},
        {"CornFlakes_Level2", true, true, G, false},   {"FryEgg_Level1", true, true, G, true},    {"FryEgg_Level2", false, false, O, false},
        {"Juice_Level1", false, false, O, false}, {"Juice_Level2", false, false, O, false}, {"Juice_Level3", false, false, D, false},
        {"Croissant_Level1", true, true, G, false},   {"Croissant_Level2", true, true, G, false},   {"Croissant_Level3", true, true, G, false},
        {"Croissant_Level4", true, false, G, false},  {"Croissant_Level5", true, false, D, false},  {"Egg_Muffin_1", true, true, G, false},
        {"Egg_Muffin_2", true, false, G, false},  {"Egg_Muffin_3", true, true, G, false},   {"Egg_Muffin_4", true, false, G, false},
        {"Egg_Muffin_5", true, false, O, false},
    };
    ASSERT_EQ(rows.size(), step_registry::allSteps().size());
    for (const GuardRow& row : rows) {
        LevelFrame* step = open(row.step);
        ASSERT_NE(step, nullptr);
        SCOPED_TRACE(step->getName());
        auto board = engine::Node::create();
        step->addChild(board);
        if (auto* fryEgg = dynamic_cast<FryEgg_Level1*>(step)) fryEgg->mouldBoard = board.get();

        for (int overlay = 0; overlay < 2; ++overlay) {
            SCOPED_TRACE(overlay == 0 ? "notes popup shown" : "mould board shown");
            step->notesLayer->setVisible(overlay == 0);
            board->setVisible(overlay == 1);
            const bool covered = overlay == 0 || row.mouldGuard;
            const bool menuAnswers = !(covered && row.menuGuarded);
            const bool soundAnswers = !(covered && row.soundGuarded);

            std::size_t mark = effectCount();
            step->onMenu(nullptr);
            EXPECT_EQ(step->menuOpen, menuAnswers);
            EXPECT_EQ(played(mark, kClick), menuAnswers ? 1 : 0);
            if (step->menuOpen) step->onMenu(nullptr);

            mark = effectCount();
            step->onMoreGame(nullptr);
            EXPECT_EQ(played(mark, kClick), menuAnswers ? 1 : 0);

            engine::store().setBool(stored_keys::isSound, true);
            mark = effectCount();
            step->onSound(nullptr);
            EXPECT_EQ(engine::store().getBool(stored_keys::isSound), !soundAnswers);
            EXPECT_EQ(played(mark, kClick), soundAnswers ? 1 : 0);

            // A step's own Next handler is the dish's, tested with the dish.
            if (row.next != NextGuard::DishHandler) {
                const bool nextAnswers = row.next == NextGuard::Open || (row.next == NextGuard::Guarded && !covered);
                step->TouchStatus(true);
                const int actions = step->nextButton->getNumberOfRunningActions();
                step->onNextLevel(nullptr);
                EXPECT_EQ(step->nextButton->getNumberOfRunningActions(), nextAnswers ? actions + 1 : actions);
                // The notes popup holds the input off whatever the press does.
                EXPECT_EQ(step->menuBar->isEnabled(), !nextAnswers && overlay == 1);
                step->nextButton->stopAllActions();
                step->TouchStatus(true);
            }

            step->onHome(nullptr);
            EXPECT_EQ(engine::director().hasPendingScene(), menuAnswers);
            if (menuAnswers) break;
        }
        game().frames(1);
    }
}

}  // namespace
