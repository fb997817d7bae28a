#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "touch_fixture.h"

using namespace engine;

namespace {

using Heard = std::vector<std::string>;
using Clicks = std::vector<int>;

// A vertical list at (100, 100): view 200 x 300 (world 100..300 x 100..400), inner height 900,
// over a layer that records what reaches it. At the top, inner y 600 lies on the view's bottom.
class ScrollViewTest : public TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        below_ = Layer::create();
        scene()->addChild(below_);
        listenOn(below_.get(), heard_);
        scroll_ = ScrollView::create();
        scroll_->setDirection(ScrollView::Direction::Vertical);
        scroll_->setPosition(100, 100);
        scroll_->setContentSize({200, 300});
        scroll_->setBounceEnabled(true);
        scroll_->setScrollBarEnabled(false);
        scroll_->setInnerContainerSize({200, 900});
        scene()->addChild(scroll_);
    }

    float containerY() const { return scroll_->getInnerContainer()->getPositionY(); }
    // A 100 x 60 button at `innerPoint` of the list; at the top, (100, 850) shows at world (200, 350).
    ButtonPtr addItem(Vec2 innerPoint, int tag) { return addButton(scroll_.get(), innerPoint, 100, 60, tag, clicks_); }

    std::shared_ptr<Layer> below_;
    ScrollViewPtr scroll_;
    Heard heard_;
    Clicks clicks_;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndKeepsItsDistanceFromTheTopWhenTheInnerSizeChanges) {
    EXPECT_FLOAT_EQ(containerY(), -600.0f);
    EXPECT_EQ(scroll_->getInnerContainer()->convertToWorldSpace({0, 900}), Vec2(100, 400));

    scroll_->jumpToBottom();
    EXPECT_FLOAT_EQ(containerY(), 0.0f);
    scroll_->setInnerContainerSize({200, 1155});  // 600 below the top, as before
    EXPECT_FLOAT_EQ(containerY(), -255.0f);
    scroll_->setInnerContainerSize({200, 660});  // clamped to the new bottom end
    EXPECT_FLOAT_EQ(containerY(), 0.0f);
    scroll_->jumpToTop();
    EXPECT_FLOAT_EQ(containerY(), -360.0f);

    // Never smaller than the view: nothing to scroll.
    scroll_->setInnerContainerSize({200, 100});
    EXPECT_EQ(scroll_->getInnerContainerSize(), Size(200, 300));
    press({200, 200});
    moveTo({200, 350});
    release({200, 350});
    frames(1);
    EXPECT_FLOAT_EQ(containerY(), 0.0f);

    // A horizontal strip starts at its left end, its container top-aligned across.
    auto strip = ScrollView::create();
    strip->setDirection(ScrollView::Direction::Horizontal);
    strip->setContentSize({1024, 500});
    strip->setInnerContainerSize({5400, 501});
    EXPECT_EQ(strip->getInnerContainer()->getPosition(), Vec2(0, -1));
    strip->jumpToRight();
    EXPECT_EQ(strip->getInnerContainer()->getPosition(), Vec2(1024 - 5400, -1));
}

TEST_F(ScrollViewTest, ClippedChildTakesTapsOnlyInsideTheViewRectangle) {
    Rect clip;
    ASSERT_TRUE(scroll_->getClippingRect(clip));
    EXPECT_EQ(clip.size, Size(200, 300));
    addItem({100, 600}, 1);  // world 150..250 x 70..130: the lower half lies outside the view

    tap({200, 85});
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(heard_, (Heard{"b", "e"}));  // outside the view the touch goes on below
    tap({200, 115});
    EXPECT_EQ(clicks_, Clicks{1});
}

TEST_F(ScrollViewTest, DragOverAButtonScrollsTheListAndClicksNothing) {
    ButtonPtr button = addItem({100, 850}, 1);
    button->setPressZoom(0.1f);

    press({200, 350});
    moveTo({200, 355});
    frames(1);
    EXPECT_TRUE(button->isPressed());
    EXPECT_FLOAT_EQ(containerY(), -600.0f);  // within the threshold nothing scrolls
    moveTo({200, 380});
    frames(1);
    EXPECT_FLOAT_EQ(containerY(), -570.0f);  // the content catches up with the finger
    EXPECT_FALSE(button->isPressed());
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    moveTo({200, 390});
    release({200, 390});
    frames(1);
    EXPECT_FLOAT_EQ(containerY(), -560.0f);
    EXPECT_TRUE(clicks_.empty());
    EXPECT_TRUE(heard_.empty());

    tap({200, 390});  // where the button went
    EXPECT_EQ(clicks_, Clicks{1});

    // A drag on the list's empty part scrolls too, clamped to both ends, and is swallowed.
    press({120, 200});
    moveTo({120, 1200});
    frames(1);
    EXPECT_FLOAT_EQ(containerY(), 0.0f);
    moveTo({120, -1000});
    release({120, -1000});
    frames(1);
    EXPECT_FLOAT_EQ(containerY(), -600.0f);
    EXPECT_TRUE(heard_.empty());
}

TEST_F(ScrollViewTest, ATapThatMovesBeyondTheThresholdIsAScroll) {
    addItem({100, 850}, 1);
    struct Case {
        std::vector<Vec2> moves;  // offsets from the press at (200, 350); the last is the release
        bool clicks;
    };
    const std::vector<Case> cases = {
        {{{0, 0}}, true},
        {{{0, 9}}, true},
        {{{10, 0}}, true},  // exactly the threshold is still a tap
        {{{0, 11}}, false},
        {{{11, 0}}, false},  // across the axis counts too
        {{{8, 8}}, false},
        {{{0, -20}, {0, 0}}, false},  // out and back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "last offset " << c.moves.back().x << ", " << c.moves.back().y);
        scroll_->jumpToTop();
        clicks_.clear();
        const Vec2 start(200, 350);
        press(start);
        for (const Vec2& offset : c.moves) {
            moveTo(start + offset);
            frames(1);  // a frame sees only a finger's last move
        }
        release(start + c.moves.back());
        frames(1);
        EXPECT_EQ(clicks_.size(), c.clicks ? 1u : 0u);
    }
}

TEST_F(ScrollViewTest, SwitchedOffScrollViewBlocksItsButtonsAndDoesNotScroll) {
    addItem({100, 850}, 1);
    for (const bool touchSwitch : {false, true}) {
        SCOPED_TRACE(touchSwitch ? "touch disabled" : "disabled");
        scroll_->setEnabled(touchSwitch);
        scroll_->setTouchEnabled(!touchSwitch);
        heard_.clear();

        tap({200, 350});
        press({200, 250});
        moveTo({200, 330});
        release({200, 330});
        frames(1);
        EXPECT_TRUE(clicks_.empty());
        EXPECT_FLOAT_EQ(containerY(), -600.0f);
        EXPECT_EQ(heard_, (Heard{"b", "e", "b", "m", "e"}));  // both touches went on below
    }
}

TEST_F(ScrollViewTest, TimedScrollsAreLinearAndTakeTheirTimeInFrames) {
    struct Case {
        const char* name;
        std::function<ScrollView*()> start;  // returns the scrolling view
        std::function<float(ScrollView*)> offset;
        float end;
        int minFrames, maxFrames;
    };
    ScrollViewPtr strip = ScrollView::create();
    strip->setDirection(ScrollView::Direction::Horizontal);
    strip->setContentSize({1024, 500});
    strip->setInnerContainerSize({5400, 501});
    scene()->addChild(strip);
    const std::vector<Case> cases = {
        {"to the top in 0.1 s",
         [&] {
             scroll_->jumpToBottom();
             scroll_->scrollToTop(0.1f, false);
             return scroll_.get();
         },
         [](ScrollView* s) { return s->getInnerContainer()->getPositionY(); }, -600.0f, 6, 7},
        {"to the right in 3.5 s",
         [&] {
             strip->scrollToRight(3.5f, false);
             return strip.get();
         },
         [](ScrollView* s) { return s->getInnerContainer()->getPositionX(); }, 1024.0f - 5400.0f, 210, 211},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* view = c.start();
        const float from = c.offset(view);
        std::vector<float> seen;
        while (view->isAutoScrolling() && seen.size() < 1000) {
            frames(1);
            seen.push_back(c.offset(view));
        }
        ASSERT_GE(static_cast<int>(seen.size()), c.minFrames);
        ASSERT_LE(static_cast<int>(seen.size()), c.maxFrames);
        EXPECT_FLOAT_EQ(seen.back(), c.end);
        const float step = (c.end - from) / static_cast<float>(c.minFrames);
        for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(c.minFrames); ++i)
            EXPECT_NEAR(seen[i], from + step * static_cast<float>(i + 1), std::fabs(step) * 1e-3f) << "frame " << i + 1;
        frames(1);
        EXPECT_FLOAT_EQ(c.offset(view), c.end);  // and stays there
    }
}

}  // namespace
