// The web poster without network: the cached poster of the photo screens (mode 202), its
// failure paths, and an offline mode-201 popup.
#include "popups/ring_alert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/key_value_store.h"
#include "popups/ring_alert_extra.h"
#include "popups/shell_test.h"

namespace {

// A screen whose baseScale is not 1 (1280 x 720: scaleX 1.25, scaleY and baseScale 0.9375), so
// a poster shown at the wrong size would show.
class RingAlertTest : public ShellTest {
protected:
    // Extends the base options instead of starting afresh, which would lose launch = false.
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options = ShellTest::sessionOptions();
        options.visibleSize = {1280, 720};
        return options;
    }

    // Belongs to the visible size above: 720 / 768 = 0.9375. Change both together.
    static constexpr float kBaseScale = 0.9375f;

    // A poster file as the popup saves it: the shown poster (920 x 690 points) at baseScale.
    void writePosterFile(int slot) {
        // The casts cut off the fraction: 862.5 becomes 862 and 646.875 becomes 646.
        engine::Image picture;
        picture.width = static_cast<int>(920 * kBaseScale);
        picture.height = static_cast<int>(690 * kBaseScale);
        picture.rgba.assign(std::size_t(picture.width) * picture.height * 4, 200);
        std::vector<std::uint8_t> png;
        // A failing ASSERT leaves only this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(engine::encodePng(picture, png));
        ASSERT_TRUE(engine::files().writeAtomic(game().writableFile("webPoster" + std::to_string(slot) + ".png"), png));
    }

    // The two slots are separate so that a test can flag a different slot from the last one shown.
    // Passing the same number twice makes a usable entry.
    void keep(int lastSlot, int flaggedSlot) {
        engine::store().setInt(stored_keys::lastPosterWas, lastSlot);
        engine::store().setBool(stored_keys::isWebPosterLoadedInCache(flaggedSlot), true);
    }

    // Searches again on each call and gives null once the popup has left the opener, so it can be
    // used after closing, when a kept pointer could dangle.
    RingAlert* popup() const { return dynamic_cast<RingAlert*>(opener->getChildByTag(RingAlert::tag)); }
};

TEST_F(RingAlertTest, CachedPosterSlidesInAtItsSavedSizeWithoutNetworkIgnoresTapsAndShrinksAway) {
    // The stored slot, its flag and the file must be in place before open, which decides at once
    // whether there is a poster to show.
    keep(3, 3);
    writePosterFile(3);
    ASSERT_NE(RingAlert::open(opener, RingAlert::posterFromCache), nullptr);
    EXPECT_EQ(gameState.AlertIndex, RingAlert::posterFromCache);

    engine::Sprite* poster = dynamic_cast<engine::Sprite*>(game().find("posterSprite"));
    ASSERT_NE(poster, nullptr);
    EXPECT_TRUE(poster->isVisible());
    // One pixel of the saved picture per point on screen, in the placeholder's place.
    ASSERT_TRUE(poster->getTexture());
    EXPECT_EQ(poster->getContentSize(), engine::Size(920, 690));
    // The content size stays 920 x 690 and the scale does the fitting. At 0.9375 the width is
    // 862.5 against 862 and the height 646.875 against 646, both within 1; an unscaled poster
    // would be 58 too wide.
    EXPECT_NEAR(poster->getContentSize().width * poster->getScaleX(), poster->getTexture()->width(), 1.0f);
    EXPECT_NEAR(poster->getContentSize().height * poster->getScaleY(), poster->getTexture()->height(), 1.0f);

    game().advance(1.1);  // the slide takes 0.8 s, the dim's fade 1.0 s
    const engine::Vec2 centre = game().designToWorld({512, 384});
    EXPECT_NEAR(poster->getPositionX(), centre.x, 0.01f);
    EXPECT_NEAR(poster->getPositionY(), centre.y, 0.01f);
    EXPECT_EQ(game().find("dimSprite")->getOpacity(), 145);

    game().tap(poster);
    game().frames(2);
    EXPECT_FALSE(game().hostCalled("showMoreApps"));
    // Holds the slot number, not a yes or no, and keeps it after the popup closes.
    EXPECT_EQ(gameState.isWebPosterLoaded, 3);

    game().tap(game().find("posterCloseButton"));
    EXPECT_TRUE(game().soundRequested("playSound.mp3"));
    game().advance(0.4);
    EXPECT_NE(popup(), nullptr) << "still shrinking";
    ASSERT_TRUE(game().waitUntil([&] { return popup() == nullptr; }, 0.5));
    EXPECT_EQ(gameState.RingIndex, RingAlertExtra::popupClosed);
    EXPECT_EQ(gameState.AlertIndex, 0);
    EXPECT_EQ(gameState.isWebPosterLoaded, 3);
    EXPECT_TRUE(game().texts("http").empty());
}

TEST_F(RingAlertTest, WithoutAKeptPictureTheCachedPosterEndsAtOnce) {
    // Each row breaks one condition and leaves the others met where it matters: slot 3 has its
    // file but not its flag, and slot 9 has both but is out of range. The last slots all differ,
    // so a file left by one row cannot help another.
    const struct {
        const char* why;
        int lastSlot, flaggedSlot;
        bool file;
        bool garbage;
    } cases[] = {
        {"no poster closed yet", 0, 0, false, false},
        {"slot not flagged", 3, 2, true, false},
        {"slot number out of range", 9, 9, true, false},
        {"file missing", 4, 4, false, false},
        {"file not a picture", 5, 5, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        keep(c.lastSlot, c.flaggedSlot);
        if (c.file) {
            writePosterFile(c.lastSlot);
        }
        if (c.garbage) {
            // 13 is the length of the text without its terminating zero.
            ASSERT_TRUE(engine::files().writeAtomic(
                game().writableFile("webPoster" + std::to_string(c.lastSlot) + ".png"), "not a picture", 13));
        }
        // The row before left popupClosed here, which would let the check below pass without open
        // doing anything.
        gameState.RingIndex = 0;
        RingAlert* made = RingAlert::open(opener, RingAlert::posterFromCache);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(gameState.RingIndex, RingAlertExtra::popupClosed);
        EXPECT_EQ(gameState.AlertIndex, 0);
        EXPECT_EQ(made->getChildrenCount(), 0u) << "nothing is built";
        // Even a popup that ended at once is returned as a layer, so it is taken off before the
        // next row opens another.
        made->removeFromParent();
        // Flags stay in the store until cleared, and keep only sets them.
        engine::store().setBool(stored_keys::isWebPosterLoadedInCache(c.flaggedSlot), false);
    }
}

TEST_F(RingAlertTest, OfflineThePosterFromTheServerStaysAnEmptyLayer) {
    // No Java host in this test program: the device counts as offline.
    RingAlert* made = RingAlert::open(opener, RingAlert::posterFromServer);
    ASSERT_NE(made, nullptr);
    // Gives work put off to a later frame the chance to show before the checks.
    game().frames(3);
    EXPECT_EQ(made->getChildrenCount(), 0u);
    EXPECT_EQ(gameState.AlertIndex, RingAlert::posterFromServer);
    // Unlike a failed cached poster, this one does not report itself closed: AlertIndex keeps its
    // mode and RingIndex stays 0.
    EXPECT_EQ(gameState.RingIndex, 0);
    EXPECT_TRUE(game().texts("http").empty());
}

TEST_F(RingAlertTest, SlotsOutsideOneToFiveCountAsNone) {
    // 0 and 6 lie just outside the valid range, and each falls back to slot 1.
    for (int stored : {-1, 0, 6, 1000}) {
        engine::store().setInt(stored_keys::getPosterTurnIndex, stored);
        EXPECT_EQ(RingAlert::currentSlot(), 1) << stored;
    }
    // The upper bound itself is valid; this also shows that the result is not simply 1 for every
    // value.
    engine::store().setInt(stored_keys::getPosterTurnIndex, 5);
    EXPECT_EQ(RingAlert::currentSlot(), 5);
}

}  // namespace
