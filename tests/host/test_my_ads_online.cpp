// The advertising layer on an online device, against the desktop Java host: the host's banner
// while it has one, the layer's own banners once the host reports it has none.
#include "screens/my_ads.h"

#include <vector>

#include "host_test.h"

using desktop_host::HostCall;

namespace {

// Runs the advertising layer in a bare scene and follows which banner is shown as the host reports
// that it has one, has none, and has one again. Time is counted in frames: the layer looks at the
// connection once in kFramesPerCheck frames, and the tests read its decision from the host calls
// made, the opacities of its own banners and BannerSec.
constexpr int kFramesPerCheck = 6;  // 0.1 s

class MyAdsOnlineTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        resetGameState();
        gameState.deviceOrientation = 1;
        gameState.bannerAdLocation = 2;
        auto scene = engine::Scene::create();
        ads_ = MyAds::create();
        scene->addChild(ads_, MyAds::drawOrder, MyAds::bannerTag);
        engine::director().runWithScene(scene);
        desktop_host::setOnline(true);
        // Emptied last, so calls made while the scene started do not count in the first check.
        desktop_host::takeCalls();
    }
    void TearDown() override {
        HostTest::TearDown();
        resetGameState();
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) nextFrame();
    }
    std::vector<int> ownOpacities() const {
        std::vector<int> opacities;
        for (const char* name : {"ownBanners1", "ownBanners2", "ownBanners3"})
            opacities.push_back(ads_->getChildByName(name)->getOpacity());
        // The badge is a child of the touch area, not of the layer, so it takes two lookups; its
        // opacity is the fourth value.
        opacities.push_back(ads_->getChildByName("bannerTouchArea")->getChildByName("getItBadge")->getOpacity());
        return opacities;
    }

    std::shared_ptr<MyAds> ads_;
};

TEST_F(MyAdsOnlineTest, HostBannerWhileTheHostHasOneOwnBannersOnceItHasNone) {
    // Twelve frames cover two checks, hence two pairs of isConnected and showAd below.
    frames(2 * kFramesPerCheck);
    EXPECT_EQ(desktop_host::takeCalls(), (std::vector<HostCall>{{"isConnected", {}},
                                                                 {"showAd", {}},
                                                                 {"isConnected", {}},
                                                                 {"showAd", {}}}));
    EXPECT_TRUE(ads_->getChildByName("adBlock")->isVisible());
    EXPECT_EQ(ownOpacities(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(gameState.BannerSec, 0);

    // Called from a new Java thread; the result is looked for after the next check, not directly
    // after the call.
    ASSERT_TRUE(desktop_host::callNative("HideBannerAd", desktop_host::CallThread::NewJavaThread));
    frames(kFramesPerCheck);
    EXPECT_TRUE(gameState.IsBannerShow);
    EXPECT_EQ(desktop_host::takeCalls(), (std::vector<HostCall>{{"isConnected", {}}, {"hideAd", {}}}));
    EXPECT_EQ(ownOpacities(), (std::vector<int>{255, 255, 255, 255}));
    // It was 0 while the host had a banner; one check with the layer's own banners makes it 1.
    EXPECT_EQ(gameState.BannerSec, 1);

    ASSERT_TRUE(desktop_host::callNative("ShowBannerAd"));
    frames(kFramesPerCheck);
    EXPECT_EQ(desktop_host::takeCalls(), (std::vector<HostCall>{{"isConnected", {}}, {"showAd", {}}}));
    EXPECT_EQ(ownOpacities(), (std::vector<int>{0, 0, 0, 0}));
}

}  // namespace
