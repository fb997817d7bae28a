// The more-games button of a step on an online device, against the desktop Java host.
#include <string>
#include <vector>

#include "app/store_links.h"
#include "host_test.h"
#include "levels/omelet/omelet_level3.h"

namespace {

// Presses the more-games button of a level step and reads what reached the host, first with the
// device online and then offline. SetUp starts the level without the menus before it, runs one
// frame and then empties the host's call record, so a test sees what its own presses caused.
// storeRequests drains that record too: a second call would return nothing from before the first.
class LevelFrameOnlineTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        resetGameState();
        engine::director().runWithScene(Omelet_Level3::createScene());
        nextFrame();
        engine::Scene* scene = engine::director().getRunningScene();
        // The step is expected as the scene's first child. The cast yields null for another type,
        // so the tests assert step_ before using it.
        step_ = dynamic_cast<LevelFrame*>(scene->getChildren().front().get());
        desktop_host::takeCalls();
    }
    void TearDown() override {
        HostTest::TearDown();
        resetGameState();
    }

    static std::vector<desktop_host::HostCall> storeRequests() {
        std::vector<desktop_host::HostCall> requests;
        for (const desktop_host::HostCall& call : desktop_host::takeCalls())
            if (call.method == "showMoreApps") requests.push_back(call);
        return requests;
    }

    LevelFrame* step_ = nullptr;
};

TEST_F(LevelFrameOnlineTest, OnlineEveryPressHandsTheDeveloperPageToTheHost) {
    ASSERT_NE(step_, nullptr);
    desktop_host::setOnline(true);
    step_->onMoreGame(nullptr);
    step_->onMoreGame(nullptr);
    // Two presses must give two equal calls: nothing merges them, and the first does not block the
    // second.
    const desktop_host::HostCall expected{"showMoreApps", {developerStoreLink}};
    EXPECT_EQ(storeRequests(), (std::vector<desktop_host::HostCall>{expected, expected}));
    nextFrame();
    EXPECT_EQ(engine::director().getRunningScene()->getName(), "Omelet_Level3");  // the step stays
    EXPECT_TRUE(step_->touchListener->isEnabled());
}

TEST_F(LevelFrameOnlineTest, OfflineThePressAsksNothingOfTheStore) {
    ASSERT_NE(step_, nullptr);
    desktop_host::setOnline(false);
    step_->onMoreGame(nullptr);
    EXPECT_TRUE(storeRequests().empty());
}

}  // namespace
