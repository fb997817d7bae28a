// The more-games popup against a loopback web service: the list into the caches, the icons one
// after another, the grid from memory, late answers and the failure paths.
#include "popups/ring_alert_more_game.h"

#include <string>
#include <vector>

#include "engine/sprite.h"
#include "popups/ring_alert_extra.h"
#include "popups/web_documents.h"
#include "web_service_test.h"

namespace {

// Opens the more-games popup against a local web service and follows its chain of requests: the
// list first, then an icon at a time, each put into the gameState caches. serveList prepares the
// answers, openHidden starts a popup, and playUntil runs the game until a condition holds. The
// caches outlive the popup, so several tests remove it and open another to see whether it builds
// from memory or asks again.
constexpr const char* kListPath = "/webservice/api/moregames/24";
constexpr int kTag = 1001;

class RingAlertMoreGameOnlineTest : public WebServiceTest {
protected:
    // `count` entries; entry i has the icon "/icon<i>.png" (served for the first `icons`).
    void serveList(int count, int icons, const std::string& iconGate = "", int gatedIcon = -1) {
        // The raw strings end inside a JSON string, so the quote that opens a value is in one
        // piece and the one that closes it in the next. The std::string around the first piece is
        // needed because two character pointers cannot be added.
        std::string text = R"({"moregame":[)";
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            text += (i ? "," : "") + std::string(R"({"icon":")") + server.url("/icon" + n + ".png") +
                    R"(","ituneslink":"https://store.example/game)" + n + R"(","appname":"Game )" + n + R"("})";
        }
        serve(kListPath, text + "]}");
        // Entries from `icons` upwards are listed but have no picture served. With the default
        // gatedIcon of -1 no index matches, so no icon is held back.
        for (int i = 0; i < icons; ++i)
            serve("/icon" + std::to_string(i) + ".png", picture(120, 120, 10 + i), i == gatedIcon ? iconGate : "");
    }
    // Opened as the title screen keeps it: out of sight at (50000, 6000), scale 0.
    RingAlert_MoreGame* openHidden() {
        // Set before create(), so that the popup is made with the grid already chosen.
        gameState.AlertIndex_MoreGame = RingAlert_MoreGame::moreGamesGrid;
        std::shared_ptr<RingAlert_MoreGame> popup = RingAlert_MoreGame::create();
        if (!popup) return nullptr;
        opener->addChild(popup, 101, kTag);
        popup->setPosition(50000, 6000);
        popup->setScale(0);
        // The opener shares ownership after addChild, so the raw pointer stays good while the
        // popup is its child; tests look it up again with popup() afterwards.
        return popup.get();
    }
    RingAlert_MoreGame* popup() const { return dynamic_cast<RingAlert_MoreGame*>(opener->getChildByTag(kTag)); }
    // The range is half open: iconPaths(0, 16) gives /icon0.png to /icon15.png.
    std::vector<std::string> iconPaths(int from, int to) const {
        std::vector<std::string> paths;
        for (int i = from; i < to; ++i) paths.push_back("/icon" + std::to_string(i) + ".png");
        return paths;
    }
};

TEST_F(RingAlertMoreGameOnlineTest, AListOf120KeepsTheFirst100ShowsCallCountAndFetchesTheirIconsOneAtATime) {
    serveList(120, 20);
    ASSERT_NE(openHidden(), nullptr);
    ASSERT_NE(game().find("connectingLayer"), nullptr);
    std::size_t mostInFlight = 0;
    ASSERT_TRUE(playUntil([&] {
        // Sampled each time the condition is evaluated, so a second request running beside the
        // first would raise the maximum to 2.
        mostInFlight = std::max(mostInFlight, engine::httpClient().pendingRequests());
        return gameState.isLoadedAllImageFromServer == 1;
    }));
    EXPECT_EQ(mostInFlight, 1u) << "one request at a time";

    // The list and then 16 icons in order, 17 requests, although the list names 120 games and 20
    // pictures are served.
    std::vector<std::string> expected{kListPath};
    for (const std::string& path : iconPaths(0, 16)) expected.push_back(path);
    EXPECT_EQ(server.requestedPaths(), expected);
    EXPECT_TRUE(game().fileExists("moregame.json"));
    EXPECT_TRUE(game().logged("Http Test, dump data: "));
    EXPECT_TRUE(game().logged("Path= " + game().writableFile("moregame.json")));
    // One line for each entry kept: 100 of the 120, with indices 0 to 99.
    EXPECT_EQ(logCount("URL Value icon is"), 100);
    EXPECT_EQ(logCount("URL Value ituneslink is"), 100);
    EXPECT_TRUE(game().logged("URL Value appname is99: Game 99"));
    EXPECT_FALSE(game().logged("URL Value appname is100:"));
    EXPECT_EQ(gameState.webStrName[99], "Game 99");
    EXPECT_EQ(gameState.webStrMoregameURL[99], "https://store.example/game99");
    EXPECT_EQ(popup()->getIconIndex(), 16);
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(gameState.webTexture[i]) << i;
        auto* icon = dynamic_cast<engine::Sprite*>(game().find("gridIcons" + std::to_string(i)));
        ASSERT_NE(icon, nullptr);
        // The grid shows the very texture held in the cache, not a second copy of the picture.
        EXPECT_EQ(icon->getTexture(), gameState.webTexture[i]);
    }
    EXPECT_FALSE(gameState.webTexture[16]);
    EXPECT_EQ(game().find("connectingLayer"), nullptr);
    EXPECT_TRUE(game().find("gridPanel")->isVisible());

    // The popup goes with its screen; the caches keep their pictures, and the next popup is
    // built from them without a request.
    const engine::TexturePtr firstIcon = gameState.webTexture[0];
    // Removing the popup must not take the textures along; the pointer held in firstIcon lets the
    // test compare identity afterwards.
    opener->removeChildByTag(kTag);
    EXPECT_EQ(gameState.webTexture[0], firstIcon);
    EXPECT_EQ(firstIcon->width(), 120);
    const std::size_t before = server.requestCount();
    ASSERT_NE(openHidden(), nullptr);
    // Ten frames give a request time to start, so an unchanged count means that none was needed.
    game().frames(10);
    EXPECT_EQ(server.requestCount(), before);
    auto* icon = dynamic_cast<engine::Sprite*>(game().find("gridIcons0"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTexture(), firstIcon);
}

TEST_F(RingAlertMoreGameOnlineTest, AnIconAnswerAfterThePopupWentChangesNothingAndTheNextPopupStartsOver) {
    // Icon 5 waits behind the gate "sixth" until the test opens it.
    serveList(20, 20, "sixth", 5);
    ASSERT_NE(openHidden(), nullptr);
    // Seven requests are the list and icons 0 to 5. Index 5 shows that five icons have arrived and
    // the sixth is still on its way.
    ASSERT_TRUE(playUntil([&] { return popup()->getIconIndex() == 5 && server.requestCount() == 7; }));
    opener->removeChildByTag(kTag);  // the player left the title screen
    server.open("sixth");
    // The held answer has to be delivered before the checks, or they would pass merely because it
    // had not come yet.
    ASSERT_TRUE(answerAll());
    game().frames(5);
    EXPECT_FALSE(gameState.webTexture[5]);
    EXPECT_EQ(gameState.isLoadedAllImageFromServer, 0);
    EXPECT_EQ(server.requestCount(), 7u) << "no further icon";

    // Five icons are already in memory, yet an unfinished set is not resumed: the new popup begins
    // with the list and icon 0.
    ASSERT_NE(openHidden(), nullptr);
    ASSERT_TRUE(playUntil([&] { return gameState.isLoadedAllImageFromServer == 1; }));
    // Skips the seven requests of the first popup.
    const std::vector<std::string> again = pathsSince(7);
    ASSERT_GE(again.size(), 2u);
    EXPECT_EQ(again[0], kListPath);
    EXPECT_EQ(again[1], "/icon0.png");
}

// The icons kept between visits share a budget: beyond it the oldest go, and the next popup
// fetches again instead of showing empty places.
TEST_F(RingAlertMoreGameOnlineTest, IconsBeyondTheBudgetOfKeptPicturesAreLetGoAndFetchedAgain) {
    serveList(16, 16);
    // Three large icons (11.6 MB of pixels each) pass the budget together.
    for (int i = 0; i < 3; ++i) serve("/icon" + std::to_string(i) + ".png", picture(1700, 1700, 10 + i));
    ASSERT_NE(openHidden(), nullptr);
    // The completion flag cannot be waited for here, since it stays 0 once an icon was let go; the
    // index and an idle client mark the end instead.
    ASSERT_TRUE(playUntil([&] { return popup()->getIconIndex() == 16 && engine::httpClient().pendingRequests() == 0; }));
    EXPECT_FALSE(gameState.webTexture[0]) << "the oldest is let go";
    // Dropping icon 0 alone is enough: two large icons and thirteen of 120 x 120 x 4 = 57,600
    // bytes come to 23,868,800.
    for (int i = 1; i < 16; ++i) EXPECT_TRUE(gameState.webTexture[i]) << i;
    EXPECT_LE(web_documents::keptPictureBytes(), web_documents::kKeptPictureBudget);
    // Zero although all 16 icons were fetched, because the set in memory is no longer complete.
    // The next popup therefore starts again from the list.
    EXPECT_EQ(gameState.isLoadedAllImageFromServer, 0);

    opener->removeChildByTag(kTag);
    const std::size_t before = server.requestCount();
    ASSERT_NE(openHidden(), nullptr);
    ASSERT_TRUE(playUntil([&] { return server.requestCount() > before; }));
    EXPECT_EQ(pathsSince(before).front(), kListPath);
}

TEST_F(RingAlertMoreGameOnlineTest, AShortListEndsTheIconChainAtTheFirstEntryWithoutAPicture) {
    serveList(2, 2);
    ASSERT_NE(openHidden(), nullptr);
    ASSERT_TRUE(playUntil([&] { return popup()->getIconIndex() == 2 && engine::httpClient().pendingRequests() == 0; }));
    game().frames(5);
    // The list and two icons. The chain stops at index 2, so the completion flag stays 0 as well.
    EXPECT_EQ(server.requestCount(), 3u) << "entry 2 has no address";
    EXPECT_EQ(gameState.isLoadedAllImageFromServer, 0);
    EXPECT_EQ(gameState.webStrName[2], "");
    // The place without an entry keeps the picture it was built with.
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(game().find("gridIcons2"))->getPictureName(), "web_icon.png");
}

TEST_F(RingAlertMoreGameOnlineTest, AFailedListGivesUpAndAnAbsentDocumentEndsThePopup) {
    // A refused list and a list without content end differently: after the 404 the popup stays in
    // its scene and isWebPosterLoaded becomes 2, while after "{}" the popup is removed and that
    // value is left alone.
    server.serve(kListPath, Server::answer(404, "gone"));
    ASSERT_NE(openHidden(), nullptr);
    ASSERT_TRUE(playUntil([] { return gameState.RingIndex == RingAlertExtra::popupClosed; }));
    EXPECT_EQ(game().find("connectingLayer"), nullptr);
    EXPECT_EQ(gameState.AlertIndex_MoreGame, 0);
    EXPECT_EQ(gameState.isWebPosterLoaded, 2);
    EXPECT_NE(popup(), nullptr) << "stays, empty";
    EXPECT_TRUE(game().logged("onHttpRequestCompleted - Response code: 404"));
    opener->removeChildByTag(kTag);

    gameState.RingIndex = 0;
    // Set to 3 so that a change to 2, as in the first half, would show.
    gameState.isWebPosterLoaded = 3;
    serve(kListPath, "{}");
    ASSERT_NE(openHidden(), nullptr);
    ASSERT_TRUE(playUntil([&] { return popup() == nullptr; }));
    EXPECT_EQ(gameState.RingIndex, RingAlertExtra::popupClosed);
    EXPECT_EQ(gameState.AlertIndex_MoreGame, 0);
    EXPECT_EQ(gameState.isWebPosterLoaded, 3);
    // One request for each opening: neither failure is tried again.
    EXPECT_EQ(server.requestCount(), 2u);
}

}  // namespace
