// The photo screens: the photo from the writable folder, shown whole in its frame at any
// screen size; a missing, unreadable or rewritten photo; the save (the framed picture as a
// JPEG of the visible size without the buttons, then the gallery); share; and what the juice
// photo screen does differently.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/menu.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "screens/certificate.h"
#include "screens/last_screen.h"
#include "screens/screen_test.h"
#include "support/file_size_limit.h"
#include "support/read_only_folder.h"

namespace {

constexpr Rgb kQuarters[4] = {{230, 30, 30}, {30, 200, 30}, {30, 30, 230}, {230, 230, 30}};

class PhotoTest : public ScreenTest {
protected:
    std::string photoPath() { return game().writableFile("RenderedImage.jpg"); }

    // The photo the last step of a dish leaves: the visible size, four plain quarters.
    void writeDishPhoto() {
        ASSERT_TRUE(engine::saveImageFile(quarteredPicture(static_cast<int>(size.width), static_cast<int>(size.height),
                                                           kQuarters),
                                          "RenderedImage.jpg", engine::ImageFormat::Jpeg));
    }
    std::vector<std::uint8_t> photoBytes() { return engine::files().read(photoPath()); }

    void enterCertificate(int foodIndex) {
        gameState.FoodIndex = foodIndex;
        ASSERT_TRUE(game().go("onPhoto"));
        ASSERT_EQ(game().sceneName(), "Certificate");
    }
    void enterLastScreen() {
        engine::director().replaceScene(LastScreen::createScene());
        game().frames(1);
        ASSERT_EQ(game().sceneName(), "LastScreen");
    }

    engine::Sprite* photo() { return node<engine::Sprite>("photoFrame/photoSprite"); }
    bool menuOn() { return node<engine::Menu>("menuBar")->isEnabled(); }

    // Where a point of the photo (fractions from its top-left corner) is on the screen once
    // the frame has spun in at 95 % of the screen.
    engine::Vec2 onScreen(float u, float v) const {
        return {size.width * (0.025f + 0.95f * u), size.height * (1 - 0.025f - 0.95f * v)};
    }
    static const Rgb& quarterOf(float u, float v) { return kQuarters[(v < 0.5f ? 0 : 2) + (u < 0.5f ? 0 : 1)]; }

    // The time of the last such event; -1 when there is none.
    double eventTime(const std::string& category, const std::string& text) {
        double time = -1;
        for (const driver::Event& event : game().events()) {
            if (event.category == category && event.text == text) time = event.time;
        }
        return time;
    }
};

class PhotoSizeTest : public PhotoTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    PhotoSizeTest() { size = GetParam(); }
};

std::string sizeName(const ::testing::TestParamInfo<engine::Size>& param) {
    return std::to_string(static_cast<int>(param.param.width)) + "x" + std::to_string(static_cast<int>(param.param.height));
}

TEST_P(PhotoSizeTest, PhotoFromTheWritableFolderIsShownWholeInTheFrame) {
    writeDishPhoto();
    enterCertificate(2);
    EXPECT_EQ(node("photoFrame")->getScaleX(), 0);
    game().advance(0.6);  // the frame has spun in

    engine::Sprite* frame = node<engine::Sprite>("photoFrame");
    EXPECT_FLOAT_EQ(frame->getScaleX(), 0.95f * size.width / 1024);
    EXPECT_FLOAT_EQ(frame->getScaleY(), 0.95f * size.height / 768);
    ASSERT_NE(photo()->getTexture(), nullptr);
    EXPECT_EQ(photo()->getTexture()->width(), static_cast<int>(size.width));
    EXPECT_EQ(photo()->getTexture()->height(), static_cast<int>(size.height));
    // The whole photo, over the frame picture's whole rectangle.
    const engine::Rect shown = photo()->getTextureRect();
    EXPECT_EQ((std::vector<float>{shown.origin.x, shown.origin.y, shown.size.width, shown.size.height}),
              (std::vector<float>{0, 0, size.width, size.height}));
    const engine::Rect box = photo()->getBoundingBox();
    const engine::Size framePicture = frame->getContentSize();
    EXPECT_NEAR(box.origin.x, 0, 0.01);
    EXPECT_NEAR(box.origin.y, 0, 0.01);
    EXPECT_NEAR(box.size.width, framePicture.width, 0.01);
    EXPECT_NEAR(box.size.height, framePicture.height, 0.01);

    engine::Image screen;
    ASSERT_TRUE(engine::renderRunningScene(screen));
    for (float u : {0.3f, 0.6f}) {
        for (float v : {0.3f, 0.7f})
            EXPECT_LE(colourDistance(colourAt(screen, onScreen(u, v)), quarterOf(u, v)), 24) << u << ", " << v;
    }
}

TEST_F(PhotoTest, MissingUnreadableOrRewrittenPhotoIsNeverShownStale) {
    // An older photo in the texture cache, then a new one of the same size and time stamp:
    // the cache would keep the old picture, the screen shows the new one.
    const Rgb red[4] = {{255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}};
    const Rgb green[4] = {{0, 255, 0}, {0, 255, 0}, {0, 255, 0}, {0, 255, 0}};
    std::vector<std::uint8_t> older, newer;
    ASSERT_TRUE(engine::encodePng(quarteredPicture(64, 48, red), older, 0));
    ASSERT_TRUE(engine::encodePng(quarteredPicture(64, 48, green), newer, 0));
    ASSERT_EQ(older.size(), newer.size());
    ASSERT_TRUE(engine::files().writeAtomic(photoPath(), older));
    // Still in use somewhere, so the purge on the way to the photo screen keeps it cached.
    const engine::TexturePtr held = engine::textureCache().addImage(photoPath());
    ASSERT_NE(held, nullptr);
    const auto stamp = std::filesystem::last_write_time(photoPath());
    ASSERT_TRUE(engine::files().writeAtomic(photoPath(), newer));
    std::filesystem::last_write_time(photoPath(), stamp);
    ASSERT_EQ(engine::textureCache().addImage(photoPath())->image().rgba[0], 255);  // the cache is stale

    enterCertificate(2);
    ASSERT_NE(photo()->getTexture(), nullptr);
    EXPECT_EQ(photo()->getTexture()->image().rgba[0], 0);
    EXPECT_EQ(photo()->getTexture()->image().rgba[1], 255);

    // Gone, or not a picture: the frame stays empty and the screen works on.
    engine::files().remove(photoPath());
    enterCertificate(2);
    EXPECT_EQ(photo()->getTexture(), nullptr);
    const std::vector<std::uint8_t> garbage(100, 0x5a);
    ASSERT_TRUE(engine::files().writeAtomic(photoPath(), garbage));
    enterCertificate(2);
    EXPECT_EQ(photo()->getTexture(), nullptr);
    game().advance(1.0);
    engine::Image screen;
    EXPECT_TRUE(engine::renderRunningScene(screen));
    tapNode("shareButton");
    game().advance(0.5);
    EXPECT_TRUE(game().hostCalled("ShareImageJNI"));
}

TEST_P(PhotoSizeTest, SaveWritesTheFramedPhotoWithoutTheButtonsThenCallsTheGallery) {
    writeDishPhoto();
    enterCertificate(1);
    game().advance(1.1);

    // The screen with and without its buttons, to compare the saved picture with.
    engine::Image withButtons, withoutButtons;
    ASSERT_TRUE(engine::renderRunningScene(withButtons));
    node("menuBar")->setVisible(false);
    ASSERT_TRUE(engine::renderRunningScene(withoutButtons));
    node("menuBar")->setVisible(true);

    const std::size_t filesBefore = game().writtenFiles().size();
    tapNode("saveButton");
    const double pressed = game().time();
    EXPECT_EQ(effectTimes("camera.mp3").size(), 1u);
    EXPECT_FALSE(menuOn());
    playTo(0.35, pressed);  // the pulse comes first
    EXPECT_EQ(game().writtenFiles().size(), filesBefore);
    playTo(0.45, pressed);
    ASSERT_EQ(game().writtenFiles().size(), filesBefore + 1);
    EXPECT_EQ(game().writtenFiles().back(), photoPath());
    EXPECT_TRUE(node("menuBar")->isVisible());

    engine::Image saved;
    ASSERT_TRUE(engine::decodeImage(photoBytes(), saved));
    EXPECT_EQ(saved.width, static_cast<int>(size.width));
    EXPECT_EQ(saved.height, static_cast<int>(size.height));
    for (const char* button : {"homeButton", "moreGamesButton", "shareButton", "saveButton"}) {
        const engine::Vec2 at = driver::Session::centreOf(node(button));
        EXPECT_GT(colourDistance(colourAt(withButtons, at), colourAt(withoutButtons, at)), 40) << button;
        EXPECT_LE(colourDistance(colourAt(saved, at), colourAt(withoutButtons, at)), 24) << button;
    }
    EXPECT_LE(colourDistance(colourAt(saved, onScreen(0.6f, 0.3f)), quarterOf(0.6f, 0.3f)), 24);
    // The half-size title at design y 660, which the screen itself does not show there.
    const engine::Vec2 title{512 * size.width / 1024, 660 * size.height / 768};
    EXPECT_GT(colourDistance(colourAt(saved, title), colourAt(withoutButtons, title)), 40);

    // The gallery call follows 0.03 s after the file, with touches back on.
    playTo(0.6, pressed);
    const double written = eventTime("file", photoPath());
    const double gallery = eventTime("host", "SaveImageAndroidJNI");
    ASSERT_GE(gallery, 0);
    EXPECT_GE(gallery - written, 0.02);
    EXPECT_LE(gallery - written, 0.06);
    EXPECT_EQ(countOf(game().hostCalls(), "SaveImageAndroidJNI"), 1);
    EXPECT_TRUE(menuOn());
}

TEST_F(PhotoTest, AFailedSaveDoesNotAskTheGalleryToKeepTheOlderPhoto) {
    writeDishPhoto();
    const std::vector<std::uint8_t> dishPhoto = photoBytes();
    enterCertificate(1);
    game().advance(1.1);

    {
        test_support::FileSizeLimit full(64);  // the disk is full
        tapNode("saveButton");
        playTo(0.6, game().time());
    }
    EXPECT_EQ(photoBytes(), dishPhoto);
    EXPECT_FALSE(game().hostCalled("SaveImageAndroidJNI"));
    EXPECT_TRUE(game().logged("Certificate: the photo was not saved"));
    EXPECT_TRUE(menuOn());

    // The next save that works asks for the gallery again.
    tapNode("saveButton");
    playTo(0.6, game().time());
    EXPECT_NE(photoBytes(), dishPhoto);
    EXPECT_EQ(countOf(game().hostCalls(), "SaveImageAndroidJNI"), 1);
}

// The dish's last step could not write its photo: the folder is read-only and holds another
// dish's. Both photo screens show this play's photo, kept in memory, and hand the host no file.
TEST_F(PhotoTest, AfterTheFolderRefusedThePhotoTheScreensShowThisPlaysAndHandTheHostNoOlderOne) {
    const Rgb grey[4] = {{90, 90, 90}, {90, 90, 90}, {90, 90, 90}, {90, 90, 90}};
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    std::vector<std::uint8_t> anotherDish, thisDish;
    ASSERT_TRUE(engine::encodeJpeg(quarteredPicture(width, height, grey), anotherDish));
    ASSERT_TRUE(engine::encodeJpeg(quarteredPicture(width, height, kQuarters), thisDish));
    ASSERT_TRUE(engine::files().writeAtomic(photoPath(), anotherDish));

    test_support::ReadOnlyFolder readOnly(game().writablePath());
    engine::files().startOwnFile(photoPath());  // as the dish's last step does
    ASSERT_FALSE(engine::files().writeAtomic(photoPath(), thisDish));
    struct Screen {
        const char* name;
        std::function<void()> enter;
    };
    const Screen screens[] = {{"Certificate", [this] { enterCertificate(2); }},
                              {"LastScreen", [this] { enterLastScreen(); }}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        screen.enter();
        game().advance(1.1);
        engine::Image shown;
        ASSERT_TRUE(engine::renderRunningScene(shown));
        for (float u : {0.3f, 0.6f}) {
            for (float v : {0.3f, 0.7f})
                EXPECT_LE(colourDistance(colourAt(shown, onScreen(u, v)), quarterOf(u, v)), 24) << u << ", " << v;
        }
        // Through the texture cache too: never the older file.
        const engine::TexturePtr cached = engine::textureCache().addImage(photoPath());
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(cached->image().rgba, photo()->getTexture()->image().rgba);

        tapNode("shareButton");
        game().advance(0.5);
        EXPECT_TRUE(game().logged(std::string(screen.name) + ": the photo could not be kept"));
        tapNode("saveButton");
        game().advance(0.6);
        EXPECT_TRUE(menuOn());
    }
    EXPECT_FALSE(game().hostCalled("ShareImageJNI"));
    EXPECT_FALSE(game().hostCalled("SaveImageAndroidJNI"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PhotoSizeTest, ::testing::Values(engine::Size(1024, 768), engine::Size(1280, 720)),
                         sizeName);

TEST_F(PhotoTest, ShareHandsThePhotoToTheHostAfterThePulse) {
    writeDishPhoto();
    const std::vector<std::uint8_t> dishPhoto = photoBytes();
    enterCertificate(3);
    game().advance(1.1);
    EXPECT_EQ(countOf(game().hostCalls(), "loadChartboost"), 0);  // no cached poster: nothing at 1 s

    tapNode("shareButton");
    const double pressed = game().time();
    EXPECT_FALSE(menuOn());
    playTo(0.35, pressed);
    EXPECT_FALSE(game().hostCalled("ShareImageJNI"));
    playTo(0.45, pressed);
    EXPECT_EQ(countOf(game().hostCalls(), "ShareImageJNI"), 1);
    EXPECT_TRUE(menuOn());
    EXPECT_EQ(photoBytes(), dishPhoto);  // the dish's own photo is what is shared
}

TEST_F(PhotoTest, JuicePhotoScreenActsAtOnceAndOnlyPlaysASoundOnSave) {
    writeDishPhoto();
    const std::vector<std::uint8_t> dishPhoto = photoBytes();
    gameState.indexScene = 0;
    gameState.FoodIndex = 1;  // would give Certificate a title
    enterLastScreen();
    EXPECT_EQ(gameState.indexScene, 1);
    EXPECT_EQ(node("titleSprite"), nullptr);
    EXPECT_EQ(node("background")->getLocalZOrder(), 0);
    EXPECT_EQ(node("photoFrame")->getLocalZOrder(), 0);
    EXPECT_NE(photo()->getTexture(), nullptr);

    // No cached poster at 1 s: an interstitial of the second network instead.
    game().advance(0.9);
    EXPECT_FALSE(game().hostCalled("loadChartboost"));
    game().advance(0.2);
    EXPECT_TRUE(game().logged("Test123: lastPosterWas=0"));
    EXPECT_EQ(countOf(game().hostCalls(), "loadChartboost"), 1);

    tapNode("shareButton");
    EXPECT_EQ(countOf(game().hostCalls(), "ShareImageJNI"), 1);
    EXPECT_TRUE(menuOn());

    game().advance(0.5);
    const std::size_t filesBefore = game().writtenFiles().size();
    tapNode("saveButton");
    game().advance(0.5);
    EXPECT_EQ(effectTimes("takephotos.mp3").size(), 1u);
    EXPECT_TRUE(effectTimes("camera.mp3").empty());
    EXPECT_EQ(game().writtenFiles().size(), filesBefore);
    EXPECT_FALSE(game().hostCalled("SaveImageAndroidJNI"));
    EXPECT_EQ(photoBytes(), dishPhoto);

    game().keyBack();  // keys do nothing here
    EXPECT_EQ(game().sceneName(), "LastScreen");
    tapNode("homeButton");
    game().frames(1);  // the replacement lands at the next frame, with no pulse to wait for
    EXPECT_EQ(game().sceneName(), "LevelSelect");
}

}  // namespace
