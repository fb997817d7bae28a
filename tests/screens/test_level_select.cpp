// The dish selection: the strip and its buttons at two screen sizes, the badges and NEW labels
// from their keys, the scroll demonstration and its counter, the video lock of each dish and
// the juice dish's jug.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/key_value_store.h"
#include "engine/menu.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "popups/ring_alert_extra.h"
#include "screens/level_select.h"
#include "screens/screen_test.h"

namespace {

// Centre x of each dish button on the strip in design units, indexed by button number and not by
// place. Sorted, the centres run from 450 to 4950 in steps of 750, so button 5 is leftmost and
// button 1 rightmost. The last centre lies 450 short of the strip's 5400 width, matching the gap
// at the left.
constexpr float kStripX[7] = {4200, 4950, 1950, 2700, 3450, 450, 1200};

// Drives the dish selection from outside: a test sets store keys, enters the screen, then reads
// nodes or taps them. The keys must be written before entering, since the scroll demonstration is
// decided from "isScrollTime" on entry and would keep touches off.
class LevelSelectTest : public ScreenTest {
protected:
    float scaleX() const { return size.width / 1024; }
    float scaleY() const { return size.height / 768; }
    // The smaller ratio, which keeps the buttons undistorted. At 1280x720 the ratios are 1.25 and
    // 0.9375, so buttons and strip length scale by 0.9375 while the viewport still spans the full
    // 1280.
    float baseScale() const { return std::min(scaleX(), scaleY()); }

    // Enters the dish selection; its first update has run.
    void enter() {
        // gtest's ASSERT macros return from the enclosing function, so the helpers that use them
        // have to return void.
        ASSERT_TRUE(game().go("onLevelSelect"));
        ASSERT_EQ(game().sceneName(), "LevelSelect");
    }
    // Without the scroll demonstration, so touches are on at once.
    void enterSettled() {
        // 6 is the first counter value that no longer starts the demonstration, which runs for
        // values up to 5.
        engine::store().setInt("isScrollTime", 6);
        enter();
    }

    // Nodes are looked up on each call because entering again replaces the scene; a pointer kept
    // from an earlier visit would belong to the old one.
    engine::ScrollView* strip() { return node<engine::ScrollView>("dishScroll"); }
    engine::Button* dish(int index) { return node<engine::Button>("dishButtons" + std::to_string(index)); }
    // 0 with the strip at its left end, and more negative the further it has moved left to reveal
    // later dishes.
    float stripOffset() { return strip()->getInnerContainer()->getPositionX(); }
    bool menuOn() { return node<engine::Menu>("menuBar")->isEnabled(); }

    // Drags the strip until the button's centre is in the middle of the screen, or as near as
    // the strip's ends allow.
    void bringIntoView(int index) {
        const float middle = size.width / 2;
        // Inside the band the strip covers, from 50 to 550 in design units, so the drag starts on
        // it at either screen size.
        const float y = 300 * scaleY();
        for (int tries = 0; tries < 10; ++tries) {
            // Positive when the button is left of the middle and the strip has to move right. It
            // is measured again on each pass, so a drag that moves the strip more or less than its
            // own length is corrected by the next.
            const float delta = middle - driver::Session::centreOf(dish(index)).x;
            if (std::abs(delta) < 1) break;
            // One drag covers at most 80 % of the width. Centred on the middle, it then runs
            // between 10 % and 90 % of the screen and both ends stay on it: at width 1024 a delta
            // of -2938 becomes -819.2, a drag from x 921.6 to 102.4.
            const float step = std::max(-0.8f * size.width, std::min(0.8f * size.width, delta));
            const float before = stripOffset();
            game().dragBetween({middle - step / 2, y}, {middle + step / 2, y}, 0.2);
            if (stripOffset() == before) break;  // at an end
        }
        const float x = driver::Session::centreOf(dish(index)).x;
        // A dish near an end of the strip cannot reach the middle, so it is enough that its centre
        // is on screen, where a tap can hit it.
        ASSERT_TRUE(x > 0 && x < size.width) << "dishButtons" << index << " is not in view";
    }
};

// --- the strip ----------------------------------------------------------------------------------

std::string sizeName(const ::testing::TestParamInfo<engine::Size>& param) {
    // gtest allows only letters, digits and underscores in a parameter's name, hence "1280x720"
    // from whole numbers.
    return std::to_string(static_cast<int>(param.param.width)) + "x" + std::to_string(static_cast<int>(param.param.height));
}

class LevelSelectStripTest : public LevelSelectTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    // Set in the constructor, so the size is in place before sessionOptions() hands it to the
    // launch.
    LevelSelectStripTest() { size = GetParam(); }
};

TEST_P(LevelSelectStripTest, StripAndButtonsAreLaidOutInTheDesignSpace) {
    // Entered with the demonstration still to run, because the last part of this test follows the
    // strip to its right end.
    enter();
    const float sx = scaleX(), sy = scaleY(), bs = baseScale();
    engine::ScrollView* scroll = strip();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), engine::ScrollView::Direction::Horizontal);
    EXPECT_EQ(scroll->getPosition(), engine::Vec2(0, 50 * sy));
    EXPECT_EQ(scroll->getContentSize(), engine::Size(1024 * sx, 500 * sy));
    // The length scales by the smaller ratio and the height by the vertical one: at 1280x720 the
    // strip is 5062.5 long.
    EXPECT_EQ(scroll->getInnerContainerSize(), engine::Size(5400 * bs, 501 * sy));
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_FALSE(scroll->isScrollBarEnabled());

    std::vector<std::pair<float, int>> byWorldX;
    for (int i = 0; i < 7; ++i) {
        engine::Button* button = dish(i);
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->getTag(), dishes()[static_cast<std::size_t>(i)].tag());
        EXPECT_EQ(button->getParent(), scroll->getInnerContainer());
        EXPECT_FLOAT_EQ(button->getPositionX(), kStripX[i] * bs) << i;
        EXPECT_FLOAT_EQ(button->getPositionY(), 265 * sy) << i;
        EXPECT_FLOAT_EQ(button->getScale(), bs);
        // Scrolling shifts every button by the same amount, so the order by world x holds wherever
        // the strip is at this moment.
        byWorldX.emplace_back(driver::Session::centreOf(button).x, i);
    }
    std::sort(byWorldX.begin(), byWorldX.end());
    std::vector<int> leftToRight;
    for (const auto& entry : byWorldX) leftToRight.push_back(entry.second);
    // croissant, egg muffin, corn flakes, fried egg, juice, omelet, bacon and ham
    EXPECT_EQ(leftToRight, (std::vector<int>{5, 6, 2, 3, 4, 0, 1}));
    EXPECT_FLOAT_EQ(dish(4)->getPressZoom(), 0.1f);

    // What the buttons carry, in their own (unscaled) coordinates.
    const engine::Size button = dish(0)->getContentSize();
    // The button's own scale applies to its children, so these offsets stay the same at both
    // sizes. The size comes from dish 0 and the badge sits on dish 5, so the check also relies on
    // their sizes being equal.
    EXPECT_EQ(node("dishButtons5/dishBadges0")->getPosition(), engine::Vec2(button.width / 2, button.height / 2 - 80));
    EXPECT_EQ(node("dishButtons4/jugSprite")->getPosition(), engine::Vec2(525, 250));
    EXPECT_EQ(node("dishButtons4/jugShadow")->getPosition(), engine::Vec2(525, 250));
    EXPECT_EQ(node("dishButtons5/newLabels0")->getPosition(), engine::Vec2(575, 320));
    EXPECT_EQ(node("dishButtons6/newLabels1")->getLocalZOrder(), -1);
    auto* juice = node<engine::ProgressTimer>("jugSprite/jugJuice");
    ASSERT_NE(juice, nullptr);
    EXPECT_EQ(juice->getPercentage(), 100);
    EXPECT_EQ(juice->getMidpoint(), engine::Vec2(1, 0));
    EXPECT_EQ(juice->getBarChangeRate(), engine::Vec2(0, 1));
    EXPECT_EQ(node("menuButton")->getPosition(), engine::Vec2(68 * sx, 710 * sy));
    EXPECT_EQ(node("moreGamesButton")->getPosition(), engine::Vec2(956 * sx, 710 * sy));

    // The demonstration turns at the right end, with bacon and ham on screen.
    float farthest = 0, baconX = 0;
    // Moving left makes the offset smaller, so the smallest one seen marks the turn, and bacon and
    // ham's position is taken on that same frame. The loop has to run past the turn, 3.5 s after
    // entry.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        game().frames(1);
        if (stripOffset() < farthest) {
            farthest = stripOffset();
            baconX = driver::Session::centreOf(dish(1)).x;
        }
    }
    // At 1024x768 this is 1024 - 5400 = -4376, which puts bacon and ham at 4950 - 4376 = 574. At
    // 1280x720 the end is -3782.5 and the dish is near 858.
    EXPECT_FLOAT_EQ(farthest, 1024 * sx - 5400 * bs);
    EXPECT_GT(baconX, 0);
    EXPECT_LT(baconX, size.width);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LevelSelectStripTest,
                         ::testing::Values(engine::Size(1024, 768), engine::Size(1280, 720)), sizeName);

// --- badges and NEW labels ----------------------------------------------------------------------

TEST_F(LevelSelectTest, BadgesAndNewLabelsFollowTheirKeys) {
    struct Case {
        std::vector<int> unlocked;
        bool croissantPlayed, eggMuffinsPlayed;
        std::vector<bool> badgesShown;  // croissant 518, corn flakes 516, juice 517, bacon and ham 515
        std::vector<bool> labelsShown;  // croissant, egg muffin
    };
    // A badge shows while its item's key is false, a label while its dish has not been played. In
    // the second case 515 and 518 are unlocked, which hides badges 3 and 0 and leaves both labels.
    const Case cases[] = {
        {{}, false, false, {true, true, true, true}, {true, true}},
        {{515, 518}, false, false, {false, true, true, false}, {true, true}},
        {{516, 517}, true, false, {true, false, false, true}, {false, true}},
        {{}, false, true, {true, true, true, true}, {true, false}},
    };
    for (const Case& c : cases) {
        // The store outlives each visit to the screen, so keys unlocked by the previous case are
        // cleared first.
        for (int item : {515, 516, 517, 518}) engine::store().setBool("V4VC_PlayVideo" + std::to_string(item), false);
        for (int item : c.unlocked) engine::store().setBool("V4VC_PlayVideo" + std::to_string(item), true);
        engine::store().setBool("isCroissantPlayed", c.croissantPlayed);
        engine::store().setBool("isEggMuffinsPlayed", c.eggMuffinsPlayed);
        enterSettled();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(game().isShown("dishBadges" + std::to_string(i)), c.badgesShown[static_cast<std::size_t>(i)])
                << "badge " << i << ", case with " << c.unlocked.size() << " unlocked";
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(game().isShown("newLabels" + std::to_string(i)), c.labelsShown[static_cast<std::size_t>(i)])
                << "label " << i;
    }
    // An unlock while the screen is up hides its badge on the next frame.
    engine::store().setBool("V4VC_PlayVideo517", true);
    game().frames(1);
    EXPECT_FALSE(game().isShown("dishBadges2"));
}

// --- the scroll demonstration -------------------------------------------------------------------

TEST_F(LevelSelectTest, ScrollDemonstrationRunsWhileTheCounterIsAtMostFive) {
    enter();  // the first visit: "isScrollTime" is absent
    const double t0 = game().time();
    // -4376, unscaled because this fixture runs at the design size of 1024x768.
    const float rightEnd = 1024 - 5400;
    EXPECT_FALSE(menuOn());
    EXPECT_FALSE(strip()->isEnabled());
    EXPECT_FALSE(dish(5)->isTouchEnabled());
    playTo(1.75, t0);
    // Half of the 3.5 s trip should cover half of the way, -2188. The strip averages 1250 units a
    // second, so a tolerance of 30 is about 0.024 s of movement.
    EXPECT_NEAR(stripOffset(), rightEnd / 2, 30);
    playTo(3.45, t0);
    // Checks that the key is absent and not merely 0, so nothing was written before the turn at
    // 3.5 s.
    EXPECT_FALSE(engine::store().contains("isScrollTime"));
    playTo(3.55, t0);  // the counter grows as the strip turns back
    EXPECT_EQ(engine::store().getInt("isScrollTime"), 1);
    EXPECT_GT(stripOffset(), rightEnd);
    playTo(4.95, t0);
    EXPECT_FALSE(menuOn());
    playTo(5.05, t0);  // touches come back 0.5 s before the strip is home
    EXPECT_TRUE(menuOn());
    EXPECT_TRUE(strip()->isEnabled() && strip()->isTouchEnabled());
    EXPECT_TRUE(dish(5)->isTouchEnabled());
    EXPECT_LT(stripOffset(), 0);
    playTo(5.6, t0);
    // The way back takes from 3.5 s to 5.5 s, so by now the strip is at rest exactly at 0.
    EXPECT_EQ(stripOffset(), 0);

    // A visit left before the turn does not count.
    engine::store().setInt("isScrollTime", 2);
    enter();
    game().advance(2.0);
    ASSERT_TRUE(game().go("onSplash"));
    // Together with the first wait this passes 3.5 s after entry, so a demonstration that outlived
    // its screen would have raised the counter to 3.
    game().advance(2.0);
    EXPECT_EQ(engine::store().getInt("isScrollTime"), 2);

    // The sixth demonstration, then none.
    engine::store().setInt("isScrollTime", 5);
    enter();
    EXPECT_FALSE(menuOn());
    game().advance(3.6);
    EXPECT_EQ(engine::store().getInt("isScrollTime"), 6);
    enter();
    EXPECT_TRUE(menuOn());
    // Longer than the 3.5 s to the turn: a demonstration started by mistake would have moved the
    // strip and raised the counter.
    game().advance(4.0);
    EXPECT_EQ(stripOffset(), 0);
    EXPECT_EQ(engine::store().getInt("isScrollTime"), 6);
}

// --- picking a dish -----------------------------------------------------------------------------

TEST_F(LevelSelectTest, EachDishIsLockedOrOpensItsFirstStep) {
    struct Case {
        int index;              // dish button
        int videoItem;          // 0: never locked
        bool unlocked;          // its key is true
        int foodIndex;          // when it opens
        const char* firstStep;  // scene that opens
    };
    // Juice has only its locked row, because once unlocked it opens after about 3 s and not after
    // the 1 s checked below; the next test follows it.
    const Case cases[] = {
        {0, 0, false, 1, "Omelet_Level1"},     {1, 515, false, 0, nullptr},         {1, 515, true, 2, "BaconHam_Level1"},
        {2, 516, false, 0, nullptr},           {2, 516, true, 3, "CornFlakes_Level1"}, {3, 0, false, 4, "FryEgg_Level1"},
        {4, 517, false, 0, nullptr},           {5, 518, false, 0, nullptr},         {5, 518, true, 6, "Croissant_Level1"},
        {6, 0, false, 7, "Egg_Muffin_1"},
    };
    for (const Case& c : cases) {
        const int tag = dishes()[static_cast<std::size_t>(c.index)].tag();
        SCOPED_TRACE("tag " + std::to_string(tag) + (c.unlocked ? " unlocked" : ""));
        for (int item : {515, 516, 517, 518}) engine::store().setBool("V4VC_PlayVideo" + std::to_string(item), false);
        if (c.videoItem) engine::store().setBool("V4VC_PlayVideo" + std::to_string(c.videoItem), c.unlocked);
        // Starting values that no outcome produces, so a change or its absence can be seen: a
        // locked dish must leave FoodIndex at -1, an opened one must leave requestVideoItemIndex
        // at 1, and croissant must bring RollCount from 2 to 0.
        gameState.FoodIndex = -1;
        gameState.RollCount = 2;
        gameState.requestVideoItemIndex = 1;
        enterSettled();
        bringIntoView(c.index);
        // Log lines and effect requests pile up over the cases, so only those added after this
        // point count for this tap.
        const std::size_t logsBefore = game().logLines().size();
        const std::size_t particlesBefore = effectTimes("particle.mp3").size();
        tapNode("dishButtons" + std::to_string(c.index));
        EXPECT_EQ(gameState.loadingScreenTag, tag);
        EXPECT_FALSE(menuOn());

        if (!c.firstStep) {  // locked: the video offer instead of the dish
            const std::vector<std::string> logs = game().logLines();
            EXPECT_NE(std::find(logs.begin() + static_cast<long>(logsBefore), logs.end(), "Tag=" + std::to_string(tag)),
                      logs.end());
            EXPECT_EQ(gameState.requestVideoItemIndex, c.videoItem);
            engine::Node* offer = node<LevelSelect>("LevelSelect")->getChildByTag(RingAlertExtra::videoOfferTag);
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(offer->getLocalZOrder(), 55);
            EXPECT_EQ(gameState.AlertIndexEx, RingAlertExtra::videoOfferPopup);
            EXPECT_EQ(gameState.FoodIndex, -1);
            // An unlocked dish would have changed the scene after about 1.25 s, so still being
            // here shows that the lock held.
            game().advance(1.5);
            EXPECT_EQ(game().sceneName(), "LevelSelect");
            continue;
        }
        EXPECT_EQ(gameState.FoodIndex, c.foodIndex);
        EXPECT_EQ(gameState.requestVideoItemIndex, 1);
        engine::ParticleSystem* burst = nullptr;
        // The burst is found by type among the picked button's children, so it also has to be
        // attached to that button and not to the screen.
        for (const engine::NodePtr& child : dish(c.index)->getChildren()) {
            if (auto* system = dynamic_cast<engine::ParticleSystem*>(child.get())) burst = system;
        }
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->getDefinitionFile(), "logo.plist");
        EXPECT_EQ(burst->getScaleX(), 0.5f);
        EXPECT_EQ(burst->getScaleY(), 0.6f);
        const engine::Size size = dish(c.index)->getContentSize();
        EXPECT_EQ(burst->getPosition(), engine::Vec2(size.width / 2, size.height / 2));
        EXPECT_EQ(effectTimes("particle.mp3").size(), particlesBefore + 2);  // the pick and the burst
        game().advance(0.8);
        EXPECT_EQ(game().sceneName(), "LevelSelect");
        // 1.4 s after the pick in total, past the 1.25 s that the delay and the fade need.
        game().advance(0.6);  // 1 s after the pick, then the step's 0.25 s fade
        EXPECT_EQ(game().sceneName(), c.firstStep);
        if (c.foodIndex == 6) {
            EXPECT_EQ(gameState.RollCount, 0);
        }
    }
}

TEST_F(LevelSelectTest, JuiceOffersItsVideoThenDrainsTheJugBeforeItsFirstStep) {
    enterSettled();
    bringIntoView(4);
    // The test has not written 517's key, so a missing key has to count as locked.
    tapNode("dishButtons4");
    ASSERT_NE(node("LevelSelect")->getChildByTag(RingAlertExtra::videoOfferTag), nullptr);
    EXPECT_EQ(gameState.requestVideoItemIndex, 517);

    // The host reports the watched video: the badge and the offer go, touches come back.
    ASSERT_TRUE(game().host("myCppFunction"));
    EXPECT_TRUE(engine::store().getBool("V4VC_PlayVideo517"));
    EXPECT_FALSE(game().isShown("dishBadges2"));
    EXPECT_EQ(node("LevelSelect")->getChildByTag(RingAlertExtra::videoOfferTag), nullptr);
    EXPECT_TRUE(menuOn());
    EXPECT_TRUE(dish(4)->isTouchEnabled());

    tapNode("dishButtons4");
    const double picked = game().time();
    EXPECT_EQ(gameState.FoodIndex, 5);
    EXPECT_EQ(gameState.loadingScreenTag, 51);
    auto* juice = node<engine::ProgressTimer>("jugJuice");
    playTo(1.5, picked);
    // The jug drains evenly from 100 to 0 in 3 s, about 33 % a second, so the tolerance of 2 is
    // worth some 0.06 s.
    EXPECT_NEAR(juice->getPercentage(), 50, 2);
    playTo(2.9, picked);
    // About 3 % is left at 2.9 s, and the scene must not change before the jug is empty.
    EXPECT_GT(juice->getPercentage(), 0);
    EXPECT_EQ(game().sceneName(), "LevelSelect");
    playTo(3.05, picked);
    EXPECT_EQ(juice->getPercentage(), 0);
    // Past the 3 s drain and a 0.25 s fade like that of the other dishes.
    playTo(3.4, picked);
    EXPECT_EQ(game().sceneName(), "Juice_Level1");
}

}  // namespace
