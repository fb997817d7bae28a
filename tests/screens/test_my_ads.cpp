// The advertising banner layer: its layout, its three branches every 0.1 s, the rotation of
// its own banners and the tap on them. No Java host runs here, so the device is offline; the
// online branch is tested with the desktop host (tests/host/test_my_ads_online.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/shell_links.h"
#include "engine/sprite.h"
#include "engine/system_services.h"
#include "popups/shell_test.h"
#include "screens/my_ads.h"

namespace {

// The game runs at 60 frames a second, so one check takes 6 frames; the 60 checks of a banner turn
// take 360 frames, or 6 s.
constexpr int kFramesPerCheck = 6;  // 0.1 s

// Adds the layer to the opener node and then reads it back by node name from the running game, so
// the helpers see whichever layer is attached at that moment.
class MyAdsTest : public ShellTest {
protected:
    // The local shared pointer ends here, so the opener keeps the layer alive; the raw pointer is
    // good only until the layer is removed from its parent.
    MyAds* addAds() {
        std::shared_ptr<MyAds> ads = MyAds::create();
        opener->addChild(ads, MyAds::drawOrder, MyAds::bannerTag);
        return ads.get();
    }
    // Gives null when no node has that name or the node is not a sprite. The callers use the
    // result unchecked, so the name must exist.
    const engine::Sprite* sprite(const std::string& name) {
        return dynamic_cast<const engine::Sprite*>(game().find(name));
    }
    // Reads the visibility flags alone, in banner order: {false, true, false} means only
    // ownBanners2 is on. Opacity is checked apart, by bannerOpacities().
    std::vector<bool> bannersShown() {
        std::vector<bool> shown;
        for (int i = 1; i <= 3; ++i) shown.push_back(sprite("ownBanners" + std::to_string(i))->isVisible());
        return shown;
    }
    // Four values: the three banners in order, then the badge.
    std::vector<int> bannerOpacities() {
        std::vector<int> opacities;
        for (int i = 1; i <= 3; ++i) opacities.push_back(sprite("ownBanners" + std::to_string(i))->getOpacity());
        opacities.push_back(sprite("getItBadge")->getOpacity());
        return opacities;
    }
};

struct LayoutCase {
    int orientation;
    int location;
    float designW, designH;  // what the layer divides the visible size by
    float x, y;              // block position in those units
    const char* block;
};

class MyAdsLayoutTest : public MyAdsTest, public ::testing::WithParamInterface<LayoutCase> {};

// No frame runs between adding the layer and the checks, so the layout must be complete at once
// and the game state must be set beforehand. The visible size stays 1024 x 768 in portrait too: sx
// = 1024 / 768 = 1.333 and sy = 768 / 1024 = 0.75, so a block at (384, 973) lands at (512,
// 729.75). The block stretches by both factors, while the banners and the touch area keep their
// proportions with the smaller one, 0.75.
TEST_P(MyAdsLayoutTest, PlacesTheStripByOrientationAndBannerLocation) {
    const LayoutCase& c = GetParam();
    gameState.deviceOrientation = c.orientation;
    gameState.bannerAdLocation = c.location;
    addAds();
    const float sx = 1024 / c.designW;
    const float sy = 768 / c.designH;
    const float base = std::min(sx, sy);
    const engine::Sprite* block = sprite("adBlock");
    EXPECT_EQ(block->getPictureName(), c.block);
    EXPECT_FLOAT_EQ(block->getPositionX(), c.x * sx);
    EXPECT_FLOAT_EQ(block->getPositionY(), c.y * sy);
    EXPECT_FLOAT_EQ(block->getScaleX(), sx);
    EXPECT_FLOAT_EQ(block->getScaleY(), sy);
    for (const char* name : {"ownBanners1", "ownBanners2", "ownBanners3", "bannerTouchArea"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sprite(name)->getPosition(), block->getPosition());
        EXPECT_FLOAT_EQ(sprite(name)->getScale(), base);
    }
    EXPECT_EQ(sprite("ownBanners3")->getPictureName(), "banner_ad_3.png");
    EXPECT_EQ(sprite("bannerTouchArea")->getOpacity(), 0);
    EXPECT_EQ(sprite("bannerTouchArea/getItBadge")->getPosition(), engine::Vec2(630, 42));
    // Nothing shows before the first check.
    EXPECT_FALSE(block->isVisible());
    EXPECT_EQ(bannerOpacities(), (std::vector<int>{0, 0, 0, 0}));
}

// Orientation 1 is landscape and 2 portrait; location 1 puts the strip 51 units below the top edge
// (768 - 51 = 717, 1024 - 51 = 973) and 2 puts it 50 above the bottom.
INSTANTIATE_TEST_SUITE_P(MyAds, MyAdsLayoutTest,
                         ::testing::Values(LayoutCase{1, 1, 1024, 768, 512, 717, "block_landscape.png"},
                                           LayoutCase{1, 2, 1024, 768, 512, 50, "block_landscape.png"},
                                           LayoutCase{2, 1, 768, 1024, 384, 973, "block_portraint.png"},
                                           LayoutCase{2, 2, 768, 1024, 384, 50, "block_portraint.png"}));

// AdManage wins over IsBannerShow: the connection is not even asked about. One second is 60
// frames, so 10 checks and 10 hideAd calls.
TEST_F(MyAdsTest, AdManageHidesEverythingAndAsksTheHostToHideEveryTenthOfASecond) {
    gameState.AdManage = true;
    gameState.IsBannerShow = true;
    addAds();
    game().advance(1.0);
    EXPECT_EQ(count("host", "hideAd"), 10);
    EXPECT_FALSE(game().hostCalled("isConnected"));
    EXPECT_FALSE(game().hostCalled("showAd"));
    EXPECT_FALSE(sprite("adBlock")->isVisible());
    EXPECT_EQ(bannerOpacities(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(gameState.BannerSec, 0);  // no rotation without own banners

    game().tap(sprite("bannerTouchArea"));
    EXPECT_FALSE(game().soundRequested("playSound.mp3"));
    EXPECT_FALSE(game().logged("Banner no is"));
}

TEST_F(MyAdsTest, OfflineShowsTheOwnBannersWithinATenthOfASecond) {
    addAds();  // IsBannerShow false: the host would have a banner, but the device is offline
    game().frames(kFramesPerCheck - 1);
    EXPECT_EQ(bannerOpacities(), (std::vector<int>{0, 0, 0, 0}));
    game().frames(1);
    EXPECT_TRUE(sprite("adBlock")->isVisible());
    EXPECT_EQ(bannerOpacities(), (std::vector<int>{255, 255, 255, 255}));
    // The whole list is compared, so the order counts and a showAd call would fail the test too.
    EXPECT_EQ(game().hostCalls(), (std::vector<std::string>{"isConnected", "hideAd"}));
    EXPECT_EQ(bannersShown(), (std::vector<bool>{true, true, true}));  // the third covers the others
    EXPECT_EQ(gameState.BannerSec, 1);
}

// BannerSec counts checks, not seconds, and returns to 0 at the 60th. BannerNo stays 0 until the
// first turn, which goes straight to 2; then come 3, 1 and 2 again.
TEST_F(MyAdsTest, OwnBannersTurnEverySixSecondsAndTheTurnCarriesOverToTheNextScreen) {
    gameState.IsBannerShow = true;
    MyAds* ads = addAds();
    game().frames(59 * kFramesPerCheck);
    EXPECT_EQ(bannersShown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(gameState.BannerNo, 0);
    game().frames(kFramesPerCheck);  // the 60th check
    EXPECT_EQ(gameState.BannerSec, 0);
    EXPECT_EQ(gameState.BannerNo, 2);
    EXPECT_EQ(bannersShown(), (std::vector<bool>{false, true, false}));
    game().advance(6.0);
    EXPECT_EQ(gameState.BannerNo, 3);
    EXPECT_EQ(bannersShown(), (std::vector<bool>{false, false, true}));

    // The next screen's layer goes on from the shared counters.
    game().advance(3.0);
    // The old layer goes first, so that only one layer advances the counters and the sprite names
    // are unambiguous. BannerSec stands at 30 after 3 s, so the new layer needs only 30 more
    // checks to turn.
    ads->removeFromParent();
    addAds();
    EXPECT_EQ(gameState.BannerSec, 30);
    game().advance(3.0);
    EXPECT_EQ(gameState.BannerNo, 1);
    EXPECT_EQ(bannersShown(), (std::vector<bool>{true, false, false}));
    game().advance(6.0);
    EXPECT_EQ(gameState.BannerNo, 2);
    EXPECT_EQ(gameState.WhichGame, 1);
}

// BannerNo is still 0 after one check, which matches no promoted game: the tap is heard and
// logged, but no page opens.
TEST_F(MyAdsTest, TapBeforeTheFirstTurnClicksAndOpensNothing) {
    addAds();
    game().frames(kFramesPerCheck);
    game().tap(sprite("bannerTouchArea"));
    EXPECT_TRUE(game().soundRequested("playSound.mp3"));
    EXPECT_TRUE(game().logged("Banner no is 0"));
    EXPECT_TRUE(engine::systemServices().openedUrls().empty());
}

// bannerNo counts from 1 while promotedGameLinks counts from 0, so banner 3 opens
// promotedGameLinks[2].
struct TapCase {
    int bannerNo;
    const char* logLine;
};

class MyAdsTapTest : public MyAdsTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MyAdsTapTest, TapOpensTheStorePageOfTheGameOnShow) {
    const TapCase& c = GetParam();
    // Set directly to spare the wait for a turn; the single check below brings the banners up
    // without changing it.
    gameState.BannerNo = c.bannerNo;
    addAds();
    game().frames(kFramesPerCheck);
    game().tap(sprite("bannerTouchArea"));
    EXPECT_TRUE(game().logged("Banner no is " + std::to_string(c.bannerNo)));
    EXPECT_TRUE(game().logged(c.logLine));
    EXPECT_EQ(engine::systemServices().openedUrls(), std::vector<std::string>{promotedGameLinks[c.bannerNo - 1]});
    EXPECT_FALSE(game().hostCalled("showMoreApps"));  // the engine opens it, not the host

    // Same x as the middle of the strip but near mid-height, so only the height puts it outside;
    // the count of opened pages must stay at 1.
    game().tap(engine::Vec2{512, 400});  // outside the strip
    EXPECT_EQ(engine::systemServices().openedUrls().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(MyAds, MyAdsTapTest,
                         ::testing::Values(TapCase{1, "Open Link 1"}, TapCase{2, "Open Link 2"},
                                           TapCase{3, "Open Link3"}));

}  // namespace
