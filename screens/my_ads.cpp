/*
 * Fills the banner strip and answers taps on it. init builds all sprites once, stacked at the same
 * place, and afterwards only their opacity and visibility change. A timer calls checkSchedule,
 * which reads the flags in gameState, so a screen changes the strip by setting a flag and sees the
 * effect at the next tick. Opacity says whether the own banners are on at all, while visibility
 * says which of them has its turn. The tap handler relies on both the badge's opacity and
 * BannerNo.
 */
#include "screens/my_ads.h"

#include <cstdio>
#include <string>

#include "app/admob_helper.h"
#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/shell_links.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/system_services.h"

namespace {

// The rotation counts these ticks, so a change here also changes how long a banner stays unless
// kTicksPerBanner is adapted.
constexpr float kCheckInterval = 0.1f;
constexpr int kTicksPerBanner = 60;  // 6 s of 0.1 s ticks

// A missing packaged picture leaves an empty sprite in its place, so the layer still works.
using scene_helpers::pictureOrEmpty;

}  // namespace

std::shared_ptr<MyAds> MyAds::create() { return engine::makeNode<MyAds>(); }

MyAds::~MyAds() = default;

bool MyAds::init() {
    setName("MyAds");
    visibleSize = engine::director().getVisibleSize();
    visibleOrigin = engine::director().getVisibleOrigin();

    const bool landscape = gameState.deviceOrientation == 1;
    // Has to come before the place is computed, since scaleX and scaleY depend on the
    // orientation's design size.
    static_cast<DesignSpace&>(*this) = DesignSpace(visibleSize, landscape ? kLandscape : kPortrait);

    const bool top = gameState.bannerAdLocation == 1;
    // The strip's centre, shared by the block, the banners and the touch area. In landscape it is
    // 717 for the top and 50 for the bottom, times scaleY.
    const engine::Vec2 place = landscape ? engine::Vec2(512 * scaleX, (top ? 717 : 50) * scaleY)
                                         : engine::Vec2(384 * scaleX, (top ? 973 : 50) * scaleY);

    engine::SpritePtr block = pictureOrEmpty(landscape ? "block_landscape.png" : "block_portraint.png");
    block->setName("adBlock");
    block->setScale(scaleX, scaleY);
    block->setPosition(place);
    addChild(block);
    adBlock = block.get();

    for (int i = 0; i < 3; ++i) {
        char picture[32];
        // Picture numbers start at 1 and array slots at 0, so slot 0 holds banner 1. rotate undoes
        // the same shift.
        std::snprintf(picture, sizeof picture, gameState.AccountNo == 1 ? "banner_ad_%d.png" : "banner_ad_h4w%d.png", i + 1);
        engine::SpritePtr banner = pictureOrEmpty(picture);
        banner->setName("ownBanners" + std::to_string(i + 1));
        banner->setPosition(place);
        banner->setScale(baseScale);
        addChild(banner);
        ownBanners[static_cast<std::size_t>(i)] = banner.get();
    }

    engine::SpritePtr touchArea = pictureOrEmpty("banner_touch.png");
    touchArea->setName("bannerTouchArea");
    touchArea->setPosition(place);
    touchArea->setScale(baseScale);
    // Never seen; only its bounding box is used, as the target for taps.
    touchArea->setOpacity(0);
    addChild(touchArea);
    bannerTouchArea = touchArea.get();

    engine::SpritePtr badge = pictureOrEmpty("BT_get_it.png");
    badge->setName("getItBadge");
    badge->setPosition(630, 42);
    bannerTouchArea->addChild(badge);
    getItBadge = badge.get();
    // For this account the badge is moved far off and shrunk to nothing, but it must still exist:
    // its opacity remains the flag that onTouchesBegan tests.
    if (gameState.AccountNo == 2) {
        getItBadge->setPosition(6300, 420);
        getItBadge->setScale(0);
    }

    // Everything starts hidden until the first tick decides what to show.
    adBlock->setVisible(false);
    getItBadge->setOpacity(0);
    setOwnBannersOpacity(0);

    touchListener = engine::TouchAllAtOnceListener::create();
    touchListener->onTouchesBegan = [this](const engine::Touches& touches) { onTouchesBegan(touches); };
    touchListener->onTouchesMoved = [this](const engine::Touches& touches) { onTouchesMoved(touches); };
    touchListener->onTouchesEnded = [this](const engine::Touches& touches) { onTouchesEnded(touches); };
    engine::director().eventDispatcher().addListener(touchListener, this);
    schedule([this](float) { checkSchedule(); }, kCheckInterval, "checkSchedule");
    return true;
}

void MyAds::setOwnBannersOpacity(std::uint8_t opacity) {
    for (engine::Sprite* banner : ownBanners) banner->setOpacity(opacity);
}

void MyAds::checkSchedule() {
    if (gameState.AdManage) {
        adBlock->setVisible(false);
        getItBadge->setOpacity(0);
        setOwnBannersOpacity(0);
        AdmobHelper::hideAd();
        return;
    }
    adBlock->setVisible(true);
    // The host's banner needs both a connection and IsBannerShow being false. If either fails, the
    // own banners take the strip.
    if (AdmobHelper::isInternetConnected() && !gameState.IsBannerShow) {
        AdmobHelper::showAd();
        getItBadge->setOpacity(0);
        setOwnBannersOpacity(0);
        return;
    }
    AdmobHelper::hideAd();
    setOwnBannersOpacity(255);
    getItBadge->setOpacity(255);
    // Counts only in this state. While the strip is hidden or the host's banner is up, BannerSec
    // keeps its value and the turn resumes from there.
    rotate();
}

// Promoted games 2, 3, 1, 2, 3, 1 ... every 6 s; until the first turn all three show.
void MyAds::rotate() {
    gameState.BannerSec = gameState.BannerSec + 1;
    if (gameState.BannerSec < kTicksPerBanner) return;
    gameState.BannerSec = 0;
    if (gameState.WhichGame == 3) gameState.WhichGame = 0;
    gameState.WhichGame = gameState.WhichGame + 1;
    // WhichGame runs 1, 2, 3 and gives BannerNo 2, 3, 1. From 0, the first full count makes
    // WhichGame 1 and shows banner 2, which is slot 1.
    gameState.BannerNo = gameState.WhichGame == 1 ? 2 : gameState.WhichGame == 2 ? 3 : 1;
    for (engine::Sprite* banner : ownBanners) banner->setVisible(false);
    ownBanners[static_cast<std::size_t>(gameState.BannerNo - 1)]->setVisible(true);
}

void MyAds::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    const engine::Vec2 location = touches.front()->getLocation();
    // Full transparency of the badge means the own banners are off, so a tap on the strip is then
    // ignored.
    if (!bannerTouchArea->getBoundingBox().containsPoint(location) || getItBadge->getOpacity() == 0) return;

    engine::audio().playEffect("playSound.mp3");
    engine::log("Banner no is %d", gameState.BannerNo);
    if (gameState.BannerNo == 1) {
        engine::log("Open Link 1");
    } else if (gameState.BannerNo == 2) {
        engine::log("Open Link 2");
    } else if (gameState.BannerNo == 3) {
        engine::log("Open Link3");
    } else {
        // Before the first turn BannerNo may hold no banner number. Leaving here keeps the index
        // into promotedGameLinks within 0 to 2.
        return;
    }
    engine::systemServices().openUrl(promotedGameLinks[gameState.BannerNo - 1]);
}

// The stored point is only logged when the touch ends.
void MyAds::onTouchesMoved(const engine::Touches& touches) {
    if (!touches.empty()) touchPoint = touches.front()->getLocation();
}

void MyAds::onTouchesEnded(const engine::Touches& touches) {
    if (touches.empty()) return;
    tempPoint = touches.front()->getLocation();
    engine::log("Move: X= %f  and  Y=%f", touchPoint.x, touchPoint.y);
    engine::log("temp: X= %f  and  Y=%f", tempPoint.x, tempPoint.y);
}
