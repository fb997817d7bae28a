// The notes popup's timeline, the start hook, the video-unlock poll and the hand-over of
// every step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/screen_manager.h"
#include "engine/image.h"
#include "engine/key_value_store.h"
#include "engine/texture.h"
#include "app/dish_table.h"
#include "frame_test.h"
#include "levels/fryegg/fryegg_level1.h"
#include "levels/omelet/omelet_dish.h"
#include "levels/omelet/omelet_level3.h"
#include "levels/omelet/omelet_level1.h"
#include "popups/ring_alert_extra.h"
#include "support/file_size_limit.h"

namespace {

using FrameFlowTest = FrameTest;

// True needs both the touch listener and the menu bar enabled, so a false result says that at
// least one of them is off, not which.
bool inputOn(const LevelFrame* step) { return step->touchListener->isEnabled() && step->menuBar->isEnabled(); }

TEST_F(FrameFlowTest, TheNotesPopupShowsForFiveSecondsAndAHalfWithTheInputOff) {
    LevelFrame* step = open("Omelet_Level3");
    ASSERT_NE(step, nullptr);
    const engine::Vec2 button = step->ingredientsButton->getPosition();
    const std::size_t mark = effectCount();
    game().tap(step->ingredientsButton);
    // Taken after the tap has returned; every later time in this test counts from here.
    const double pressed = game().time();
    EXPECT_EQ(played(mark, "playSound.mp3"), 1);
    EXPECT_EQ(played(mark, "popup_open.mp3"), 1);
    EXPECT_TRUE(step->notesLayer->isVisible());
    EXPECT_FALSE(inputOn(step));

    // A second press cannot reach the handler, and nothing else of the bar answers.
    game().tap(step->ingredientsButton);
    game().tap(step->menuButton);
    EXPECT_FALSE(step->menuOpen);
    EXPECT_EQ(played(mark, "playSound.mp3"), 1);

    // Advances to a moment counted from the press, not by a step, so small overshoots of earlier
    // waits don't add up. After 1.0, asking for 4.55 advances about 3.55 seconds. The moments must
    // be given in rising order.
    auto until = [&](double seconds) { game().advance(pressed + seconds - game().time()); };
    until(1.0);
    // One second in, the board has flown from the button to its resting place and grown to full
    // size.
    EXPECT_NEAR(step->noteBoard->getPositionX(), 512, 0.5);
    EXPECT_NEAR(step->noteBoard->getPositionY(), 384, 0.5);
    EXPECT_NEAR(step->noteBoard->getScaleX(), step->baseScale, 1e-3);
    // The checks come in pairs around each event: the close sound falls between 4.55 and 4.65
    // seconds, and the hiding with the return of the input between 5.55 and 5.65.
    until(4.55);
    EXPECT_EQ(played(mark, "pop_up_close.mp3"), 0);
    until(4.65);
    EXPECT_EQ(played(mark, "pop_up_close.mp3"), 1);
    until(5.55);
    EXPECT_TRUE(step->notesLayer->isVisible());
    EXPECT_FALSE(inputOn(step));
    until(5.65);
    EXPECT_FALSE(step->notesLayer->isVisible());
    EXPECT_TRUE(inputOn(step));
    // The board must end where it began, at the button with no size, so the next press can open it
    // from there. Whole turns count as upright, since 720 degrees leaves a remainder of 0.
    EXPECT_EQ(step->noteBoard->getPosition(), button);
    EXPECT_FLOAT_EQ(step->noteBoard->getScaleX(), 0);
    EXPECT_FLOAT_EQ(std::fmod(step->noteBoard->getRotation(), 360.0f), 0);
}

TEST_F(FrameFlowTest, AnIngredientsPressUnderTheMouldBoardPulsesAndClicksButOpensNothing) {
    LevelFrame* step = open("FryEgg_Level1");
    ASSERT_NE(step, nullptr);
    auto board = engine::Node::create();
    step->addChild(board);
    // The board pointer is set by hand; a board in place is the condition that keeps the notes
    // closed.
    dynamic_cast<FryEgg_Level1*>(step)->mouldBoard = board.get();
    const std::size_t mark = effectCount();
    // Calling the handler directly makes the press arrive whatever state the menu bar is in.
    step->onIngrediants(nullptr);
    EXPECT_EQ(played(mark, "playSound.mp3"), 1);
    EXPECT_EQ(step->ingredientsButton->getNumberOfRunningActions(), 1);
    // Gives an opening that was put off to a later frame the chance to show itself.
    game().frames(2);
    EXPECT_FALSE(step->notesLayer->isVisible());
}

// --- start hook ---------------------------------------------------------------------------

class ToolProbe : public Omelet_Level1 {
public:
    // Both factories name ToolProbe, so the step that runs is the one whose hook counts.
    static std::shared_ptr<engine::Scene> scene() { return createStepScene<ToolProbe>(); }
    static std::shared_ptr<ToolProbe> create() { return createStep<ToolProbe>(); }
    int toolEntries = 0;

protected:
    // Counts in place of the step's own tool entry, so no tools come in during this test.
    void ToolEntry() override { ++toolEntries; }
};

TEST_F(FrameFlowTest, TheStartHookRunsOnceOnTheUpdateAfterTheFirstPopupClosed) {
    gameState.FoodIndex = 1;  // as the dish selection and the opener would leave them
    gameState.LevelNumber = 1;
    ScreenManager::goToScene(ToolProbe::scene());
    game().frames(1);
    auto* step = dynamic_cast<ToolProbe*>(runningStep());
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(inputOn(step));  // the recipe note is up

    // The step may consume only the popup-closed value. Any other number must survive a frame and
    // must not start the step.
    gameState.RingIndex = 7;  // not the popup-closed signal: left alone
    game().frames(1);
    EXPECT_EQ(gameState.RingIndex, 7);
    EXPECT_FALSE(step->started);
    // Cleared by hand, because the step has just been shown to leave a foreign value standing.
    gameState.RingIndex = 0;

    // Waits for the recipe note to close by itself, for at most six seconds. At that moment the
    // signal is already consumed and the input is on, but the hook has not yet run.
    ASSERT_TRUE(game().waitUntil([step] { return step->started; }, 6.0));
    EXPECT_EQ(gameState.RingIndex, 0);
    EXPECT_TRUE(inputOn(step));
    EXPECT_EQ(step->toolEntries, 0);  // comes with the next action update
    game().frames(1);
    EXPECT_EQ(step->toolEntries, 1);

    // With the input off again, the second signal shows which part repeats: the input comes back,
    // while the hook count stays at 1.
    step->TouchStatus(false);
    gameState.RingIndex = RingAlertExtra::popupClosed;  // a later popup (quit, video offer) closes
    game().frames(2);
    EXPECT_EQ(gameState.RingIndex, 0);
    EXPECT_TRUE(inputOn(step));
    EXPECT_EQ(step->toolEntries, 1);
}

// Here the start and the return of the input are separate: the step counts as started one frame
// after the signal, and the input follows a second later.
TEST_F(FrameFlowTest, EggMuffinStep5SwitchesItsInputBackOnASecondAfterItsFirstPopup) {
    LevelFrame* step = open("Egg_Muffin_5");
    ASSERT_NE(step, nullptr);
    game().keyBack();
    EXPECT_FALSE(inputOn(step));
    gameState.RingIndex = RingAlertExtra::popupClosed;
    game().frames(1);
    EXPECT_TRUE(step->started);
    // Switched off once more after the start, so the input seen later can only come from the
    // delayed switch. The checks at 0.9 and 1.1 seconds enclose it.
    step->TouchStatus(false);
    game().advance(0.9);
    EXPECT_FALSE(inputOn(step));
    game().advance(0.2);
    EXPECT_TRUE(inputOn(step));
}

// --- video-unlock poll ----------------------------------------------------------------------

struct UnlockRow {
    std::string step;
    // Entry 1 joins once categoryListBuilt[2] is set and entry 2 once categoryListBuilt[3] is. An
    // empty list means the step watches nothing there.
    std::vector<std::vector<int>> rangesByCategory;  // [0] always, [1] category 2, [2] category 3
};

TEST_F(FrameFlowTest, TheUnlockPollWatchesEachStepsItemsAndLaterCategoriesOnceTheirListsExist) {
        // Both ends are included: span(1, 4) gives 1, 2, 3 and 4.
        auto span = [](int first, int last) {
        std::vector<int> items;
        for (int i = first; i <= last; ++i) items.push_back(i);
        return items;
    };
    const std::vector<UnlockRow> rows{
        {"Omelet_Level3", {span(1, 4), span(5, 9), span(10, 14)}},   {"Omelet_Level4", {span(15, 18), span(19, 22), span(23, 25)}},
        {"Croissant_Level3", {span(1, 4), span(5, 9), span(10, 14)}},   {"Croissant_Level5", {span(501, 504), span(505, 508), {}}},
        {"FryEgg_Level1", {span(31, 33), {}, {}}},                   {"Juice_Level1", {span(61, 64), {}, {}}},
        {"Juice_Level3", {span(51, 54), {}, {}}},                   {"Omelet_Level1", {{}, {}, {}}},
    };
    for (const UnlockRow& row : rows) {
        LevelFrame* step = open(row.step);
        ASSERT_NE(step, nullptr);
        SCOPED_TRACE(step->getName());
        dropRecipeNote(step);
        // Badges for every item the game has, every one of them unlocked.
        std::map<int, engine::Sprite*> badges;
        // The numbers go in first with null badges, and the loop below gives each its sprite. They
        // reach past every range in the table, so a step that watches a neighbour's item is
        // caught.
        for (int item : span(0, 70)) badges[item] = nullptr;
        for (int item : span(500, 510)) badges[item] = nullptr;
        for (auto& [item, badge] : badges) {
            auto sprite = engine::Sprite::create("video_btn.png");
            step->addChild(sprite);
            // The map borrows the sprite, which the step keeps alive as its child.
            badge = sprite.get();
            kitchenOf(step)->videoBadges[item] = badge;
            engine::store().setBool(stored_keys::playVideo(item), true);
        }
        // Checks every badge both ways: the listed ones must be hidden and all the others still
        // visible.
        auto expectHidden = [&](const std::vector<int>& hidden) {
            for (const auto& [item, badge] : badges) {
                const bool expected = std::find(hidden.begin(), hidden.end(), item) != hidden.end();
                EXPECT_EQ(badge->isVisible(), !expected) << "item " << item;
            }
        };

        // Grows by one range per pass. For Omelet_Level3 it covers items 1 to 4, then 1 to 9, then
        // 1 to 14.
        std::vector<int> hidden = row.rangesByCategory[0];
        for (int category = 1; category <= 3; ++category) {
            step->TouchStatus(false);
            // A bare node with the offer's tag stands for an open video popup, with the input off
            // as it would be then. Hiding a badge must remove the node and switch the input on.
            auto offer = engine::Node::create();
            step->addChild(offer, 55, RingAlertExtra::videoOfferTag);
            game().frames(1);
            expectHidden(hidden);
            // Both branches pick the range that is new in this pass. It is empty only for
            // Omelet_Level1, where the offer must stay and the input remain off.
            const bool any = !(category == 1 ? row.rangesByCategory[0] : row.rangesByCategory[category - 1]).empty();
            EXPECT_EQ(step->getChildByTag(RingAlertExtra::videoOfferTag) == nullptr, any);
            EXPECT_EQ(inputOn(step), any);
            if (category == 3) break;
            // Marks the next category's list as built after this pass was checked, so its badges
            // may disappear in the next pass but not before.
            kitchenOf(step)->categoryListBuilt[static_cast<std::size_t>(category + 1)] = true;
            const std::vector<int>& next = row.rangesByCategory[static_cast<std::size_t>(category)];
            hidden.insert(hidden.end(), next.begin(), next.end());
            // Nothing new would be hidden from here on, so Juice_Level1 stops after its first
            // pass.
            if (next.empty()) break;
        }
        // A badge already hidden is left alone: no more popup removal or input switching.
        step->TouchStatus(false);
        // All watched items are still unlocked, so only the hidden badges keep the poll from
        // switching the input on again.
        game().frames(1);
        EXPECT_FALSE(inputOn(step));
        // The unlock flags live in the store and outlast the step, so they are put back before the
        // next row.
        for (auto& [item, badge] : badges) engine::store().setBool(stored_keys::playVideo(item), false);
    }
}

// Several frames with the flag unset must leave the badge alone, so a missing key reads as locked.
// One frame after the flag is set, the badge is gone.
TEST_F(FrameFlowTest, ALockedItemsKeyIsFalseUntilTheRewardAndTheBadgeStays) {
    LevelFrame* step = open("Juice_Level1");
    ASSERT_NE(step, nullptr);
    auto badge = engine::Sprite::create("video_btn.png");
    step->addChild(badge);
    kitchenOf(step)->videoBadges[62] = badge.get();
    game().frames(3);
    EXPECT_TRUE(badge->isVisible());
    engine::store().setBool(stored_keys::playVideo(62), true);
    game().frames(1);
    EXPECT_FALSE(badge->isVisible());
}

// --- hand-over ------------------------------------------------------------------------------

// Where Next_Wait(case) leads from each step.
struct LeaveRow {
    std::string step;
    int which;
    const char* scene;    // the scene running one frame later; "" when nothing changes
    int fadeFrames;       // 0: replaced at once
    bool inputOffFirst;   // input is switched off before the opener
    // Checked with a picture that no step uses: it is gone from the cache exactly when the purge
    // ran.
    bool purges;          // the texture purge ran
    int levelNumber;      // after the hand-over
};

// Each row opens its step afresh, tries cases the step lacks, then runs its real case and follows
// the change of scene frame by frame.
TEST_F(FrameFlowTest, NextWaitDestinationsOfEveryStep) {
        // As an example, case 1 of FryEgg_Level1 switches the input off, purges, and fades to
        // FryEgg_Level2 over 60 frames with LevelNumber at 2. A row with an empty scene keeps the
        // same step running and the number unchanged.
        const std::vector<LeaveRow> rows{
        {"Omelet_Level1", 1, "Omelet_Level2", 15, false, true, 2},
        {"Omelet_Level2", 1, "Omelet_Level3", 15, true, true, 3},
        {"Omelet_Level4", 1, "Omelet_Level5", 15, false, true, 5},
        {"Omelet_Level5", 1, "Certificate", 15, false, false, 5},
        {"BaconHam_Level1", 1, "BaconHam_Level2", 15, true, true, 2},
        {"BaconHam_Level2", 1, "BaconHam_Level3", 15, false, true, 3},
        {"BaconHam_Level3", 1, "", 0, false, false, 3},
        {"CornFlakes_Level1", 1, "CornFlakes_Level2", 15, true, true, 2},
        {"CornFlakes_Level2", 1, "Certificate", 15, false, false, 2},
        {"FryEgg_Level1", 1, "FryEgg_Level2", 60, true, true, 2},
        {"FryEgg_Level2", 1, "", 0, false, false, 2},
        {"Juice_Level1", 1, "", 0, false, false, 1},
        {"Juice_Level1", 3, "Juice_Level2", 15, false, true, 2},
        {"Juice_Level2", 1, "Juice_Level3", 15, true, true, 3},
        {"Juice_Level3", 1, "", 0, false, false, 3},
        {"Juice_Level3", 3, "LastScreen", 15, false, false, 3},
        {"Croissant_Level1", 1, "Croissant_Level2", 15, false, true, 2},
        {"Croissant_Level2", 1, "Croissant_Level3", 15, true, true, 3},
        {"Croissant_Level3", 1, "Croissant_Level4", 15, false, true, 4},
        {"Croissant_Level3", 3, "Croissant_Level3", 0, false, true, 3},
        {"Croissant_Level4", 1, "Croissant_Level5", 15, true, true, 5},
        {"Egg_Muffin_1", 1, "Egg_Muffin_2", 15, false, true, 2},
        {"Egg_Muffin_2", 1, "Egg_Muffin_3", 15, true, true, 3},
        {"Egg_Muffin_3", 1, "Egg_Muffin_4", 15, false, true, 4},
        {"Egg_Muffin_4", 1, "Egg_Muffin_5", 15, true, true, 5},
        {"Egg_Muffin_5", 1, "Certificate", 0, false, true, 5},
    };
    engine::TextureCache& cache = engine::textureCache();
    for (const LeaveRow& row : rows) {
        LevelFrame* step = open(row.step);
        ASSERT_NE(step, nullptr);
        const std::string from = step->getName();
        SCOPED_TRACE(from + " case " + std::to_string(row.which));
        dropRecipeNote(step);
        step->TouchStatus(true);
        // Loaded again for every row, since the purge of an earlier row may have dropped it.
        ASSERT_NE(cache.addImage("web_posterPortrait.png"), nullptr);  // used by no step
        // Case 3 of Croissant_Level3 opens the same step again, so it gets a count of one; the
        // other rows start from zero.
        gameState.RollCount = row.step == "Croissant_Level3" && row.which == 3 ? 1 : 0;  // the first croissant is done

        // The condition skips cases that do exist: the row's own, case 2 where the step has a
        // recipe note, and case 3 of the three named steps. None of the rest may leave a scene
        // waiting.
        for (int other : {0, 2, 3, 4, 7, 99})  // cases the step does not have change nothing
            if (other != row.which && !(other == 2 && step->step().setUp.recipeNote) &&
                !(other == 3 && (row.step == "Juice_Level1" || row.step == "Juice_Level3" || row.step == "Croissant_Level3")))
                step->Next_Wait(other);
        EXPECT_FALSE(engine::director().hasPendingScene());

        step->Next_Wait(row.which);
        // Read before the next frame, while the old step is still the running one.
        EXPECT_EQ(inputOn(step), !row.inputOffFirst);
        game().frames(1);
        // An empty name means nothing changes, so the scene must still be the one the row started
        // from.
        EXPECT_EQ(game().sceneName(), *row.scene ? row.scene : from);
        EXPECT_EQ(engine::director().isTransitioning(), row.fadeFrames > 0);
        EXPECT_EQ(cache.get("web_posterPortrait.png") == nullptr, row.purges);
        EXPECT_EQ(gameState.LevelNumber, row.levelNumber);
        if (row.fadeFrames > 0) {
            // One frame has already run, so for a 15-frame fade this makes 14, still fading, and
            // the next one ends it at exactly 15.
            game().frames(row.fadeFrames - 2);
            EXPECT_TRUE(engine::director().isTransitioning());
            game().frames(1);
            EXPECT_FALSE(engine::director().isTransitioning());
        }
    }
}

TEST_F(FrameFlowTest, CroissantStep5ReachesThePhotoScreenJustAfterItsHandOver) {
    LevelFrame* step = open("Croissant_Level5");
    ASSERT_NE(step, nullptr);
    step->Next_Wait(1);
    // Unlike the hand-overs in the table, this one goes through a short timed wait, so no scene is
    // pending straight after the call.
    EXPECT_FALSE(engine::director().hasPendingScene());
    game().frames(1);  // the 0.001 s wait ends with this frame's schedules
    game().frames(1);
    EXPECT_EQ(game().sceneName(), "Certificate");
    EXPECT_FALSE(engine::director().isTransitioning());
}

// The step does not change scene itself: it puts up the loading popup, and the test waits up to
// twelve seconds for step 4 to appear.
TEST_F(FrameFlowTest, OmeletStep3HandsOverThroughTheLoadingPopupToStep4) {
    LevelFrame* step = open("Omelet_Level3");
    ASSERT_NE(step, nullptr);
    step->Next_Wait(1);
    EXPECT_EQ(gameState.adTypeIndex, 1);
    EXPECT_EQ(gameState.loadingScreenTag, 4);
    EXPECT_FALSE(inputOn(step));
    engine::Node* popup = step->getChildByTag(RingAlertExtra::loadingTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 101);
    ASSERT_TRUE(game().waitUntil([this] { return game().sceneName() == "Omelet_Level4"; }, 12.0));
    EXPECT_EQ(gameState.LevelNumber, 4);
}

TEST_F(FrameFlowTest, TheNextPressSilencesTheLoopsSqueezesAndHandsOverAfterTheSqueeze) {
    LevelFrame* step = open("Omelet_Level4");
    ASSERT_NE(step, nullptr);
    step->DelayParticle(2, step->nextButton, {0, 0});  // the reveal
    // A looping sound is started so that there is something for the press to silence.
    engine::audio().playEffect("fry.mp3", true);
    const std::size_t mark = effectCount();
    game().tap(step->nextButton);
    EXPECT_TRUE(engine::audio().activeLoops().empty());
    EXPECT_EQ(played(mark, "playSound.mp3"), 1);
    EXPECT_FALSE(inputOn(step));
    game().tap(step->nextButton);  // the bar is off: no second press
    EXPECT_EQ(played(mark, "playSound.mp3"), 1);
    // The scene is still the old one here and the new one 0.2 seconds later, which leaves time for
    // the button's squeeze to be seen.
    game().advance(0.3);
    EXPECT_EQ(game().sceneName(), "Omelet_Level4");
    game().advance(0.2);
    EXPECT_EQ(game().sceneName(), "Omelet_Level5");
}

// --- the dish selection's hand-over ----------------------------------------------------

TEST_F(FrameFlowTest, EachDishOpensAtItsFirstStep) {
    const std::vector<std::pair<int, const char*>> dishes{
        {1, "Omelet_Level1"}, {2, "BaconHam_Level1"}, {3, "CornFlakes_Level1"}, {4, "FryEgg_Level1"},
        {5, "Juice_Level1"},  {6, "Croissant_Level1"}, {7, "Egg_Muffin_1"}};
    for (const auto& [food, scene] : dishes) {
        // A leftover count is planted, so the zero checked below proves that opening a dish resets
        // it.
        gameState.RollCount = 2;
        gameState.FoodIndex = food;
        EXPECT_TRUE(step_registry::openFirstStep(food));
        game().frames(16);
        EXPECT_EQ(game().sceneName(), scene);
        EXPECT_EQ(gameState.LevelNumber, 1);
        EXPECT_EQ(gameState.RollCount, 0);  // a dish starts with no croissant shaped
        const StepDefinition* first = step_registry::find(scene);
        ASSERT_NE(first, nullptr);
        // The step registry and the dish table each hold a tag for the dish, and the two must
        // agree.
        EXPECT_EQ(step_registry::tagOf(*first), dishByIndex(food)->tag());
    }
    // A dish number or tag that nobody has returns false.
    EXPECT_FALSE(step_registry::openFirstStep(8));
    EXPECT_FALSE(step_registry::openByTag(77));
}


// --- the decorated omelet ---------------------------------------------------------------

class OmeletPictureTest : public FrameTest {
protected:
    // The half-size screen makes the on-screen omelet differ from its image file, so a picture
    // saved at the file's own size would be noticed.
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = {512, 384};  // baseScale 0.5
        return options;
    }
};

// Packs a pixel with red in the highest byte and alpha in the lowest, so masking with 0xff gives
// the opacity. Rows follow each other without gaps, four bytes per pixel: in a 300-wide image,
// (150, 25) starts at byte 30600. The point must lie inside the image.
std::uint32_t pixelAt(const engine::Image& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return static_cast<std::uint32_t>(image.rgba[at]) << 24 | static_cast<std::uint32_t>(image.rgba[at + 1]) << 16 |
           static_cast<std::uint32_t>(image.rgba[at + 2]) << 8 | image.rgba[at + 3];
}

TEST_F(OmeletPictureTest, AFailedSaveLeavesNoOlderOmeletBehind) {
    LevelFrame* step = open("Omelet_Level3");
    ASSERT_NE(step, nullptr);
    auto omelet = engine::Sprite::create("omalte_final_omlate1.png");
    ASSERT_NE(omelet, nullptr);
    omelet->setScale(step->baseScale);
    step->addChild(omelet);
    // Next_Wait saves the sprite this pointer names, so the test supplies one instead of playing
    // the step.
    dynamic_cast<Omelet_Level3*>(step)->omeletPicture = omelet.get();
    const std::string path = game().writableFile(omelet_dish::kDecoratedOmeletFile);
    { std::ofstream(path, std::ios::binary) << "an older omelet"; }

    {
        // The older file is written before the limit applies, and the block ends before the check,
        // so just the hand-over runs under it. The picture needs more room than this, so its save
        // fails.
        test_support::FileSizeLimit limit(64);
        step->Next_Wait(1);
    }
    // The old file has to go even though no new one replaces it, or the next steps would show an
    // omelet from an earlier game.
    EXPECT_FALSE(std::ifstream(path).good());  // steps 4 and 5 take their missing-file path
}

TEST_F(OmeletPictureTest, TheDecoratedOmeletIsSavedAtItsOnScreenSizeOnATransparentCanvas) {
    LevelFrame* step = open("Omelet_Level3");
    ASSERT_NE(step, nullptr);
    ASSERT_FLOAT_EQ(step->baseScale, 0.5f);
    auto omelet = engine::Sprite::create("omalte_final_omlate1.png");  // 601 x 401
    ASSERT_NE(omelet, nullptr);
    omelet->setScale(step->baseScale);
    omelet->setPosition(512 * step->scaleX, 209 * step->scaleY);
    step->addChild(omelet);
    dynamic_cast<Omelet_Level3*>(step)->omeletPicture = omelet.get();
    // Placed in the omelet's own coordinates, 350 up from its lower edge. At half size that is 175
    // of 200, or about row 25 from the top, where the pixel check below looks.
    auto topping = engine::Sprite::create("video_btn.png");  // near the omelet's top edge
    topping->setPosition(300, 350);
    omelet->addChild(topping);

    step->Next_Wait(1);
    EXPECT_FALSE(omelet->isVisible());
    // Half of 601 x 401 is 300.5 x 200.5, cut to a 300 x 200 canvas. The omelet was moved to the
    // middle of that canvas to be drawn and stays there, hidden.
    EXPECT_EQ(omelet->getPosition(), engine::Vec2(150, 100));  // whole-number halves of 300 x 200

    std::ifstream file(game().writableFile(omelet_dish::kDecoratedOmeletFile), std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine::Image picture;
    ASSERT_TRUE(engine::decodeImage(bytes, picture));
    EXPECT_EQ(picture.width, 300);
    EXPECT_EQ(picture.height, 200);
    EXPECT_EQ(pixelAt(picture, 0, 0) & 0xff, 0u);         // a rounded corner: nothing covers it
    EXPECT_EQ(pixelAt(picture, 150, 150) & 0xff, 0xffu);  // the omelet
    // Upright: the topping shows near the top rows, over the omelet's own colour.
    EXPECT_NE(pixelAt(picture, 150, 25), pixelAt(picture, 150, 150));

    // The picture is shown, the right way up, beneath the loading popup.
    engine::Sprite* shown = nullptr;
    // The saved picture has no name or tag to look for here, so it is found by its size of 300 x
    // 200, leaving out the omelet itself.
    for (const engine::NodePtr& child : step->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && sprite != omelet.get() && sprite->getTexture() && sprite->getContentSize() == engine::Size(300, 200))
            shown = sprite;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isFlippedY());
    // The place is 700, 555 at full size, halved by the small screen to 350, 277.5.
    EXPECT_EQ(shown->getPosition(), engine::Vec2(700 * 0.5f, 555 * 0.5f));
    EXPECT_EQ(shown->getLocalZOrder(), 0);
}

}  // namespace
