// The more-games popup without network: offline, and the grid built from the caches.
#include "popups/ring_alert_more_game.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/system_services.h"
#include "popups/ring_alert_extra.h"
#include "popups/shell_test.h"

namespace {

// Given to the popup by the test when it is added, and used by isOpen() to find it again.
constexpr int kTag = 1001;

class RingAlertMoreGameTest : public ShellTest {
protected:
    // The mode goes into the game state before create(), which takes no arguments. The returned
    // raw pointer is valid only while the opener holds the popup, as the local shared pointer ends
    // with this call.
    RingAlert_MoreGame* open() {
        gameState.AlertIndex_MoreGame = RingAlert_MoreGame::moreGamesGrid;
        std::shared_ptr<RingAlert_MoreGame> popup = RingAlert_MoreGame::create();
        if (!popup) return nullptr;
        opener->addChild(popup, 101, kTag);
        return popup.get();
    }
    bool isOpen() const { return opener->getChildByTag(kTag) != nullptr; }
};

TEST_F(RingAlertMoreGameTest, OfflineWithNothingInMemoryItSaysSoAndGivesUp) {
    // No Java host in this test program: the device counts as offline.
    RingAlert_MoreGame* popup = open();
    // Giving up still yields a popup object; it simply has no children and has already signalled
    // that it is closed.
    ASSERT_NE(popup, nullptr);
    const auto& boxes = engine::systemServices().messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "Please check your internet connection and try again");
    EXPECT_EQ(boxes[0].title, "No connection to store");
    // These three values are the same ones a normal close leaves behind, so the opener needs no
    // separate handling for being offline.
    EXPECT_EQ(gameState.AlertIndex_MoreGame, 0);
    EXPECT_EQ(gameState.RingIndex, RingAlertExtra::popupClosed);
    EXPECT_EQ(gameState.isWebPosterLoaded, 2);
    EXPECT_EQ(popup->getChildrenCount(), 0u);
    EXPECT_TRUE(game().texts("http").empty());
}

TEST_F(RingAlertMoreGameTest, FromMemoryTheGridShowsTheCachedEntriesOpensTheirLinksAndCloses) {
    // Twenty entries are more than the grid shows, which lets the check for a seventeenth button
    // prove the limit and not just a lack of data.
    for (int i = 0; i < 20; ++i) {
        gameState.webStrName[i] = "Game " + std::to_string(i);
        gameState.webStrMoregameURL[i] = "https://store.example/game" + std::to_string(i);
        engine::Image picture;
        // Widths run from 64 to 83, all different from the 100 by 100 expected later, so an icon
        // that kept its picture's own size would be noticed.
        picture.width = 64 + i;
        picture.height = 64;
        picture.rgba.assign(std::size_t(picture.width) * 64 * 4, 128);
        gameState.webTexture[i] = std::make_shared<engine::Texture>(picture, "icon" + std::to_string(i));
    }
    // Tells the popup that the caches are complete; with it set, the grid is built without a
    // single request, as the two checks below confirm.
    gameState.isLoadedAllImageFromServer = 1;
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(game().texts("http").empty());
    EXPECT_EQ(engine::httpClient().pendingRequests(), 0u);

    // Rows are 128 apart from top to bottom, with even entries on the left and odd ones on the
    // right. Entry 5 is in row 5 / 2 = 2, so it sits at (621, 700).
    const float rows[] = {956, 828, 700, 572, 444, 316, 188, 60};
    for (int i = 0; i < gameState.CallCount; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        engine::Node* button = game().find("gridButtons" + n);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), i);
        EXPECT_EQ(button->getPosition(), engine::Vec2(i % 2 ? 621.0f : 210.0f, rows[i / 2]));
        auto* icon = dynamic_cast<engine::Sprite*>(game().find("gridButtons" + n + "/gridIcons" + n));
        ASSERT_NE(icon, nullptr);
        // Compares the pointers: the icon shares the cached texture and does not get a copy.
        EXPECT_EQ(icon->getTexture(), gameState.webTexture[i]);
        EXPECT_EQ(icon->getContentSize(), engine::Size(100, 100)) << "in the placeholder's place";
        auto* name = dynamic_cast<engine::Label*>(game().find("gridButtons" + n + "/gridNames" + n));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), gameState.webStrName[i]);
        EXPECT_EQ(name->getFontFile(), "Arial_Rounded_MT_Bold.ttf");
        EXPECT_EQ(name->getFontSize(), 18.0f);
    }
    EXPECT_EQ(game().find("gridButtons16"), nullptr) << "CallCount entries are shown";

    game().advance(0.8);  // the panel pops in
    EXPECT_FLOAT_EQ(game().find("gridPanel")->getScale(), 1.0f);
    game().tap(game().find("gridButtons3"));
    EXPECT_TRUE(game().hostCalled("showMoreApps https://store.example/game3"));
    EXPECT_TRUE(game().logged("Request to: https://store.example/game3"));
    EXPECT_TRUE(isOpen());

    game().tap(game().find("gridCloseButton"));
    game().advance(0.5);
    EXPECT_TRUE(isOpen()) << "still shrinking";
    // Closing takes more than 0.5 s but must end within the next 0.3 s.
    ASSERT_TRUE(game().waitUntil([&] { return !isOpen(); }, 0.3));
    EXPECT_EQ(gameState.RingIndex, RingAlertExtra::popupClosed);
    EXPECT_EQ(gameState.isWebPosterLoaded, 2);
    EXPECT_EQ(gameState.AlertIndex_MoreGame, 0);
    EXPECT_TRUE(gameState.webTexture[0]) << "the cache keeps its pictures";
}

}  // namespace
