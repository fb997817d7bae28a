// The loading popup (mode 199): its bar, the one interstitial decision, and the screen it
// opens when the bar is done.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/progress_timer.h"
#include "popups/ring_alert_extra.h"
#include "popups/shell_test.h"

namespace {

class LoadingPopupTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        saved_ = RingAlertExtra::loadingDestinations();
        // Omelet step 4 is a real destination now; these tests look at the popup, which the
        // scene change would take away.
        RingAlertExtra::loadingDestinations()[4] = [] {};
        // The hand-over of omelet step 3.
        gameState.adTypeIndex = 1;
        gameState.loadingScreenTag = 4;
    }
    void TearDown() override {
        RingAlertExtra::loadingDestinations() = saved_;
        ShellTest::TearDown();
    }

    RingAlertExtra* openLoading() {
        popup_ = RingAlertExtra::open(opener, RingAlertExtra::loadingPopup);
        bar_ = std::static_pointer_cast<engine::ProgressTimer>(game().find("loadingBar")->self());
        return popup_;
    }
    // Frames until the loading content is gone; false when it takes more than 20 s.
    bool runToTheEnd() {
        return game().waitUntil([this] { return popup_->getChildByName("loadingLayer") == nullptr; }, 20);
    }

    RingAlertExtra* popup_ = nullptr;
    std::shared_ptr<engine::ProgressTimer> bar_;  // kept to read the bar after it is removed

private:
    std::map<int, RingAlertExtra::Destination> saved_;
};

struct DecisionCase {
    const char* name;
    int adType;
    bool interstitialReady;  // the host's answer to isAvailAd arrives before 40 %
    int finishTicks;
    float finishPercent;
    int loadAdmobCalls;
};

class LoadingDecisionTest : public LoadingPopupTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(LoadingDecisionTest, BarFinishesAtTheTickItsTargetGives) {
    const DecisionCase& c = GetParam();
    gameState.adTypeIndex = c.adType;
    openLoading();
    EXPECT_TRUE(game().hostCalled("hideAd"));

    int ticksAtDecision = -1;
    game().setEventObserver([&](const driver::Event& event) {
        if (event.category == "host" && event.text == "loadAdmob") ticksAtDecision = popup_->getLoadingTicks();
    });
    game().frames(10);
    EXPECT_EQ(game().hostCalls(), (std::vector<std::string>{"hideAd", "isAvailAd"}));  // asked on the first step
    game().host(c.interstitialReady ? "AvailAd" : "NotAvailAd");

    ASSERT_TRUE(runToTheEnd());
    game().setEventObserver(nullptr);
    EXPECT_EQ(popup_->getLoadingTicks(), c.finishTicks);
    EXPECT_FLOAT_EQ(bar_->getPercentage(), c.finishPercent);
    EXPECT_EQ(count("host", "loadAdmob"), c.loadAdmobCalls);
    EXPECT_EQ(count("host", "isAvailAd"), 1);
    if (c.loadAdmobCalls > 0) {
        EXPECT_EQ(ticksAtDecision, 200);  // the step after the bar showed 40 %
    }
    EXPECT_EQ(gameState.adTypeIndex, 0);
    EXPECT_FALSE(gameState.isAvail);

    // Finished: no more steps; the popup and its dim picture stay until the scene changes.
    game().advance(1);
    EXPECT_EQ(popup_->getLoadingTicks(), c.finishTicks);
    EXPECT_EQ(popup_->getParent(), opener);
    EXPECT_NE(popup_->getChildByName("dimSprite"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    LoadingPopup, LoadingDecisionTest,
    ::testing::Values(DecisionCase{"InterstitialReadyStopsAt40", 1, true, 204, 40.8f, 1},
                      DecisionCase{"NoInterstitialRunsTo99", 1, false, 499, 99.8f, 1},
                      DecisionCase{"NoDecisionAsked", 0, false, 204, 40.8f, 0}),
    [](const ::testing::TestParamInfo<DecisionCase>& each) { return std::string(each.param.name); });

TEST_F(LoadingPopupTest, FinishOpensTheDestinationOfLoadingScreenTagAndRemovesAWebPoster) {
    std::vector<int> opened;
    RingAlertExtra::loadingDestinations()[4] = [&] { opened.push_back(gameState.loadingScreenTag); };
    auto poster = engine::Layer::create();
    opener->addChild(poster, 102, 102);
    gameState.isAvail = true;
    openLoading();
    ASSERT_TRUE(runToTheEnd());
    EXPECT_EQ(opened, std::vector<int>{4});
    EXPECT_EQ(opener->getChildByTag(102), nullptr);
    game().advance(1);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(LoadingPopupTest, FinishWithoutAKnownDestinationIsLogged) {
    gameState.loadingScreenTag = 77;
    openLoading();
    ASSERT_TRUE(runToTheEnd());
    EXPECT_TRUE(game().logged("Loading popup: no screen to open for loadingScreenTag 77"));
}

TEST_F(LoadingPopupTest, LoadingContentDrawsAboveEverythingElse) {
    openLoading();
    const engine::Node* layer = game().find("loadingLayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 50);
    engine::visitTree(const_cast<engine::Node*>(layer),
                      [](engine::Node* node) { EXPECT_EQ(node->getGlobalZOrder(), 15.0f); });
}

}  // namespace
