// The choice scroller of omelet steps 3 and 4: lists built lazily at their places, locked
// items offering the rewarded video, and the reward unlocking them on the next poll. Every
// press goes through the real touch dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "levels/frame/frame_test.h"
#include "levels/kitchen/choice_scroller.h"
#include "levels/omelet/omelet_level3.h"
#include "levels/omelet/omelet_level4.h"
#include "popups/ring_alert_extra.h"

namespace {

using ChoiceScrollerTest = FrameTest;

// True only when both the touch listener and the menu bar are on. EXPECT_FALSE(inputOn(step))
// therefore passes as soon as either one is off; it does not prove that both are.
bool inputOn(const LevelFrame* step) { return step->touchListener->isEnabled() && step->menuBar->isEnabled(); }

// Where a category's thumbnails stand, by item.
std::vector<engine::Vec2> places(const ChoiceScroller& scroller, int category) {
    // The category number is used as the index unchanged, so the lists of categories 1 to 3 stand
    // in slots 1 to 3. The result keeps the order of the items, which is what makes it comparable
    // with column().
    std::vector<engine::Vec2> at;
    for (engine::Button* thumb : scroller.itemThumbs[static_cast<std::size_t>(category)])
        at.push_back(thumb->getPosition());
    return at;
}

// The expected counterpart of places(): x stays, y falls by step for each item. column(63, 845,
// 110, 8) runs 845, 735, 625 and so on down to 845 - 770 = 75.
std::vector<engine::Vec2> column(float x, float firstY, float step, int count) {
    std::vector<engine::Vec2> at;
    for (int k = 0; k < count; ++k) at.emplace_back(x, firstY - step * static_cast<float>(k));
    return at;
}

TEST_F(ChoiceScrollerTest, ListsAreBuiltOnTheirFirstPressAtTheirPlacesAndSwappedAfter) {
    // The numbers expected of one step. x1 and scale1 belong to category 1, whose row count, first
    // y and spacing are the same in both steps and stand in the checks themselves. widthExtra is
    // what a thumbnail's content is wider than the panel.
    struct Row {
        std::string step;
        float x1;
        struct Later {
            int count;
            float x, firstY, stepY, innerHeight, scale, widthExtra, badgeScale;
            int badgeItem;  // the videoItemNumber of item 2
        } later[2];  // categories 2 and 3
        float scale1;
    };
    // Badge numbers run on through the lists, one for every second item. The 8 fruits take 1 to 4,
    // so the second item of category 2 has 5; its 10 items take 5 to 9, so category 3 starts at
    // 10. Step 4 goes on from 15 with its plates, which gives 19 and 23 here.
    const Row rows[] = {
        {"Omelet_Level3", 63, {{10, 63, 1100, 110, 1155, 0.9f, 1, 1.0f, 5}, {10, 63, 1100, 110, 1155, 1.0f, 1, 1.0f, 10}}, 1.0f},
        {"Omelet_Level4", 65, {{8, 60, 900, 120, 960, 0.9f, 0, 1.0f, 19}, {6, 60, 605, 110, 660, 0.5f, 0, 1.3f, 23}}, 0.8f},
    };
    for (const Row& row : rows) {
        LevelFrame* step = open(row.step);
        ASSERT_NE(step, nullptr);
        SCOPED_TRACE(step->getName());
        game().advance(0.5);  // omelet step 4 switches its input on again after 0.3 s
        // The scroller is a member of the concrete step classes, so the cast must match the step
        // just opened. A row for a third step needs a branch of its own here.
        ChoiceScroller& scroller = row.step == "Omelet_Level3" ? static_cast<Omelet_Level3*>(step)->scroller
                                                          : static_cast<Omelet_Level4*>(step)->scroller;
        const engine::Size panel = scroller.listPanel->getContentSize();

        // Set-up: the list of category 1 only, its first row at 845.
        EXPECT_EQ(kitchenOf(step)->itemScroll, scroller.itemScroll);
        EXPECT_EQ(scroller.itemScroll->getPosition(), engine::Vec2(0, 18));
        EXPECT_EQ(scroller.itemScroll->getContentSize(), engine::Size(panel.width, panel.height - 35));
        // The inner height is the 8 rows times their spacing of 110.
        EXPECT_EQ(scroller.itemScroll->getInnerContainerSize(), engine::Size(panel.width + 1, 880));
        EXPECT_EQ(places(scroller, 1), column(row.x1, 845, 110, 8));
        // Empty vectors, not hidden thumbnails: before the first press nothing of these categories
        // has been created.
        EXPECT_TRUE(scroller.itemThumbs[2].empty() && scroller.itemThumbs[3].empty());
        const engine::Button* first = scroller.itemThumbs[1][0];
        EXPECT_EQ(first->getTag(), 101);
        EXPECT_FLOAT_EQ(first->getScaleX(), row.scale1);
        EXPECT_EQ(first->getContentSize(), engine::Size(panel.width, 110));
        EXPECT_EQ(scroller.currentCategory, 1);

        // The order matters to the checks: each category is pressed for the first time here, so
        // each pass sees a list being built, and category 3 is the current one when the loop ends.
        for (int category = 2; category <= 3; ++category) {
            const Row::Later& later = row.later[category - 2];
            // The count of effects so far, taken before the tap, so that played() looks only at
            // sounds started by this press.
            const std::size_t mark = effectCount();
            game().tap(scroller.categoryButtons[static_cast<std::size_t>(category)]);
            EXPECT_EQ(played(mark, "playSound.mp3"), 1);
            EXPECT_EQ(scroller.currentCategory, category);
            EXPECT_TRUE(kitchenOf(step)->categoryListBuilt[static_cast<std::size_t>(category)]);
            const auto& thumbs = scroller.itemThumbs[static_cast<std::size_t>(category)];
            ASSERT_EQ(thumbs.size(), static_cast<std::size_t>(later.count));
            EXPECT_EQ(places(scroller, category), column(later.x, later.firstY, later.stepY, later.count));
            EXPECT_EQ(scroller.itemScroll->getInnerContainerSize(), engine::Size(panel.width + 1, later.innerHeight));
            // Tags are 100 times the category plus the item counted from 1, so the second
            // thumbnail of category 3 has 302.
            EXPECT_EQ(thumbs[1]->getTag(), 100 * category + 2);
            EXPECT_FLOAT_EQ(thumbs[0]->getScaleX(), later.scale);
            EXPECT_EQ(thumbs[0]->getContentSize(), engine::Size(panel.width + later.widthExtra, 110));
            EXPECT_TRUE(thumbs[0]->isVisible() && thumbs[0]->isEnabled());
            // Every second item carries its badge, at (55, 30) over the thumbnail.
            const engine::Node* badge = thumbs[1]->getChildByName("videoBadges" + std::to_string(later.badgeItem));
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->getPosition(), engine::Vec2(55, 30));
            EXPECT_EQ(badge->getLocalZOrder(), 10);
            EXPECT_FLOAT_EQ(badge->getScaleX(), later.badgeScale);
            EXPECT_EQ(kitchenOf(step)->videoBadges.at(later.badgeItem), badge);
            EXPECT_EQ(thumbs[0]->getChildrenCount(), 1u);  // its picture only: item 1 is free
            for (const auto* other : scroller.itemThumbs[1]) EXPECT_FALSE(other->isVisible() || other->isEnabled());
        }
        // Category 2 again: swapped in, not built again; category 1 comes back 20 higher up.
        game().tap(scroller.categoryButtons[2]);
        // The count is the proof that the list was kept: building it a second time into the same
        // vector would have made it longer.
        EXPECT_EQ(scroller.itemThumbs[2].size(), static_cast<std::size_t>(row.later[0].count));
        EXPECT_FALSE(scroller.itemThumbs[3][0]->isVisible());
        game().tap(scroller.categoryButtons[1]);
        // The rows now start at 825 instead of 845 with the same spacing, so each y is 20 less and
        // the last one is 55. The places of set-up hold only until the list is shown again.
        EXPECT_EQ(places(scroller, 1), column(row.x1, 825, 110, 8));
        EXPECT_TRUE(scroller.itemThumbs[1][0]->isVisible());
        EXPECT_FALSE(scroller.itemThumbs[2][0]->isVisible() || scroller.itemThumbs[2][0]->isEnabled());
    }
}

TEST_F(ChoiceScrollerTest, ACategoryPressScrollsTheListBackToItsTopInATenthOfASecond) {
    auto* step = static_cast<Omelet_Level3*>(open("Omelet_Level3"));
    ASSERT_NE(step, nullptr);
    ChoiceScroller& scroller = step->scroller;
    engine::Node* inner = scroller.itemScroll->getInnerContainer();
    // Taken before the drag, as the resting place that the press has to restore.
    const float top = inner->getPositionY();
    const engine::Vec2 middle = driver::Session::centreOf(scroller.itemScroll);
    game().dragBetween(middle, middle + engine::Vec2(0, 200), 0.3);  // scrolled towards the end
    const float scrolled = inner->getPositionY();
    // An assertion, because the checks below compare against this distance and would mean nothing
    // if the drag had hardly moved the list.
    ASSERT_GT(scrolled, top + 100);
    // Category 1 is already the current one, so no list is swapped and the scrolling is all that
    // this press can show.
    game().tap(scroller.categoryButtons[1]);
    // Half of the tenth of a second: the list must be strictly between both ends, which a jump to
    // the top would fail. The further 0.1 s below takes it past the end of the movement.
    game().advance(0.05);
    EXPECT_GT(inner->getPositionY(), top);
    EXPECT_LT(inner->getPositionY(), scrolled);
    game().advance(0.1);
    EXPECT_FLOAT_EQ(inner->getPositionY(), top);
}

TEST_F(ChoiceScrollerTest, ALockedPickOffersTheVideoAndTheRewardUnlocksItWithTheNextPoll) {
    auto* step = static_cast<Omelet_Level3*>(open("Omelet_Level3"));
    ASSERT_NE(step, nullptr);
    ChoiceScroller& scroller = step->scroller;
    engine::Button* fruit1 = scroller.itemThumbs[1][0];
    engine::Button* fruit2 = scroller.itemThumbs[1][1];
    // The map is keyed by badge number, not by item: badge 1 belongs to fruit 2 and badge 2 to
    // fruit 4.
    engine::Node* badge = kitchenOf(step)->videoBadges.at(1);
    EXPECT_EQ(badge->getParent(), fruit2);
    EXPECT_TRUE(badge->isVisible());

    // A free fruit is chosen first, so that a locked pick that wrongly took effect would show as a
    // change from 1 to 2.
    game().tap(fruit1);
    ASSERT_EQ(step->chosenFruit, 1);
    std::size_t mark = effectCount();
    game().tap(badge);  // the badge takes no touch: the tap is the thumbnail's
    EXPECT_EQ(played(mark, "playSound.mp3"), 1);
    EXPECT_TRUE(game().logged("Tag=102"));
    // The request carries the badge number 1, not the tag 102; the reward below is stored under
    // the same number.
    EXPECT_EQ(gameState.requestVideoItemIndex, 1);
    engine::Node* offer = step->getChildByTag(RingAlertExtra::videoOfferTag);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), 55);
    EXPECT_FALSE(inputOn(step));
    EXPECT_EQ(step->chosenFruit, 1);  // the locked fruit is not chosen

    // While the offer is open, neither a thumbnail nor a category button answers.
    mark = effectCount();
    // The third fruit is free, so its silence comes from the input being off and not from a lock.
    game().tap(scroller.itemThumbs[1][2]);
    game().tap(scroller.categoryButtons[2]);
    EXPECT_EQ(played(mark, "playSound.mp3"), 0);
    EXPECT_EQ(step->chosenFruit, 1);
    EXPECT_FALSE(kitchenOf(step)->categoryListBuilt[2]);

    // The host's reward: the next frame's poll hides the badge, closes the offer, input on.
    ASSERT_TRUE(game().host("myCppFunction"));
    EXPECT_TRUE(engine::store().getBool(stored_keys::playVideo(1)));
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(step->getChildByTag(RingAlertExtra::videoOfferTag), nullptr);
    EXPECT_TRUE(inputOn(step));
    // The same thumbnail that opened the offer before now chooses its fruit, without being built
    // anew.
    game().tap(fruit2);
    EXPECT_EQ(step->chosenFruit, 2);

    // Closed without a reward, a lock stays: badge shown, nothing chosen, input back on.
    engine::Node* fourth = kitchenOf(step)->videoBadges.at(2);
    game().tap(scroller.itemThumbs[1][3]);
    engine::Node* second = step->getChildByTag(RingAlertExtra::videoOfferTag);
    ASSERT_NE(second, nullptr);
    game().tap(second->getChildByName("alertPanel")->getChildByName("videoCloseButton"));
    game().frames(1);
    EXPECT_EQ(step->getChildByTag(RingAlertExtra::videoOfferTag), nullptr);
    EXPECT_TRUE(inputOn(step));
    EXPECT_TRUE(fourth->isVisible());
    EXPECT_EQ(step->chosenFruit, 2);
    game().tap(scroller.itemThumbs[1][3]);  // offered again
    EXPECT_NE(step->getChildByTag(RingAlertExtra::videoOfferTag), nullptr);
}

TEST_F(ChoiceScrollerTest, ItemsUnlockedBeforeTheirListExistsLoseTheirBadgesWithTheFirstPoll) {
    // Vegetables 2 and 4 (items 5 and 6), unlocked earlier in the run; fruit 4 (item 2) too.
    for (int item : {2, 5, 6}) engine::store().setBool(stored_keys::playVideo(item), true);
    auto* step = static_cast<Omelet_Level3*>(open("Omelet_Level3"));
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(kitchenOf(step)->videoBadges.at(2)->isVisible());  // read at set-up
    EXPECT_TRUE(kitchenOf(step)->videoBadges.at(1)->isVisible());

    game().tap(step->scroller.categoryButtons[2]);
    EXPECT_FALSE(kitchenOf(step)->videoBadges.at(5)->isVisible());
    EXPECT_FALSE(kitchenOf(step)->videoBadges.at(6)->isVisible());
    // Badge 7, on vegetable 6, has no stored flag and is the control: only unlocked items lose
    // their badges.
    EXPECT_TRUE(kitchenOf(step)->videoBadges.at(7)->isVisible());
    EXPECT_TRUE(inputOn(step));
    game().tap(step->scroller.itemThumbs[2][1]);
    EXPECT_EQ(step->chosenVegetable, 2);
    EXPECT_EQ(step->getChildByTag(RingAlertExtra::videoOfferTag), nullptr);
}

TEST_F(ChoiceScrollerTest, ThePlatePicksOfStep4MakeNoClickAndLockedOnesChangeNoGlobal) {
    // Neither the plate on show (1) nor the one tapped (2), so a write to the global by the locked
    // tap could not go unnoticed.
    gameState.SelectedPlate = 5;
    auto* step = static_cast<Omelet_Level4*>(open("Omelet_Level4"));
    ASSERT_NE(step, nullptr);
    game().advance(0.5);
    std::size_t mark = effectCount();
    game().tap(step->scroller.itemThumbs[1][1]);  // plate 2 is locked
    EXPECT_EQ(played(mark, "playSound.mp3"), 0);
    // Plate 2 has the first badge of this step, number 15, following the 14 of step 3.
    EXPECT_EQ(gameState.requestVideoItemIndex, 15);
    EXPECT_NE(step->getChildByTag(RingAlertExtra::videoOfferTag), nullptr);
    EXPECT_EQ(gameState.SelectedPlate, 5);
    EXPECT_EQ(step->plate->getPictureName(), "omalte_plate1.png");
}

}  // namespace
