// The title screen's web content against a loopback web service: the poster, the new-game icon
// and the hidden more-games popup, a second visit from memory, and answers that arrive after
// the title screen was left.
#include "screens/splash.h"

#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "popups/ring_alert.h"
#include "popups/ring_alert_more_game.h"
#include "web_service_test.h"

namespace {

// Launches the whole game and watches the title screen load its three documents at once: the
// poster list, the single new game and the more-games list. serveService prepares a complete
// service and can hold the three documents behind one gate, which lets a test leave the screen
// while the answers are still out. The results are read from the scene, from gameState and from
// the stored files. Leaving and entering again shows what is reused from memory and what is asked
// for anew.
constexpr const char* kBannerPath = "/webservice/api/banner/24";
constexpr const char* kSingleGamePath = "/webservice/api/singlegame/24";
constexpr const char* kMoreGamesPath = "/webservice/api/moregames/24";
constexpr const char* kNewGameLink = "https://store.example/new2";

class SplashWebOnlineTest : public WebServiceTest {
protected:
    // The popups belong to the title screen here, so no separate opener is wanted; the tests start
    // the game themselves with launch().
    bool withOpener() const override { return false; }

    // The gate applies to the three documents and not to the pictures. Empty, as by default, it
    // holds nothing back.
    void serveService(const std::string& gate = "") {
        serve(kBannerPath,
              R"({"banner1":[{"bannerlandscape":")" + server.url("/poster1.png") +
                  R"(","bannerportrait":"","ituneslink":"https://store.example/poster1"}]})",
              gate);
        serve("/poster1.png", picture(920, 690, 90));
        // Two elements: the second one names the game.
        serve(kSingleGamePath,
              R"({"singlegame":[{"icon":")" + server.url("/newgame1.png") +
                  R"(","ituneslink":"https://store.example/new1"},{"icon":")" + server.url("/newgame2.png") +
                  R"(","ituneslink":")" + kNewGameLink + R"("}]})",
              gate);
        serve("/newgame2.png", picture(255, 255, 150));
        std::string list = R"({"moregame":[)";
        // Sixteen entries fill the grid, so the completion flag can reach 1.
        for (int i = 0; i < 16; ++i) {
            const std::string n = std::to_string(i);
            list += (i ? "," : "") + std::string(R"({"icon":")") + server.url("/icon" + n + ".png") +
                    R"(","ituneslink":"https://store.example/game)" + n + R"(","appname":"Game )" + n + R"("})";
            serve("/icon" + n + ".png", picture(120, 120, 10 + i));
        }
        serve(kMoreGamesPath, list + "]}", gate);
    }

    // What the service was asked for, and when, for failure messages.
    std::string describe() const {
        std::string text = "at " + std::to_string(session->time()) + " s the service was asked for:";
        for (const std::string& path : server.requestedPaths()) text += "\n  " + path;
        for (const std::string& line : session->logLines()) text += "\n  log: " + line;
        return text;
    }
    engine::Node* title() const { return session->find("Splash"); }
    engine::Sprite* sprite(const std::string& name) const { return dynamic_cast<engine::Sprite*>(session->find(name)); }
    int requestsFor(const std::string& path) const {
        int n = 0;
        // The comparison counts as 1 or 0, so n is the number of equal paths.
        for (const std::string& each : server.requestedPaths()) n += each == path;
        return n;
    }
    bool enter(const std::string& operation, const std::string& scene) {
        // Frames alone: a scene change waits for no answer.
        return game().go(operation) && game().waitUntil([&] { return game().sceneName() == scene; }, 2.0);
    }
};

TEST_F(SplashWebOnlineTest, TheFirstVisitShowsThePosterAndTheNewGameIconAndALaterOneReusesWhatCame) {
    serveService();
    game().launch();
    // The three contents load independently, so the wait covers the icon, the grid and the poster.
    // The sprite is looked up first because it does not exist until the popup is built.
    ASSERT_TRUE(playUntil([&] {
        return gameState.isNewGameTextureLoaded && gameState.isLoadedAllImageFromServer == 1 && sprite("posterSprite") &&
               sprite("posterSprite")->isVisible();
    })) << describe();
    ASSERT_NE(title(), nullptr);
    EXPECT_NE(dynamic_cast<RingAlert*>(title()->getChildByTag(Splash::webPosterTag)), nullptr);
    auto* moreGames = dynamic_cast<RingAlert_MoreGame*>(title()->getChildByTag(Splash::moreGamesTag));
    ASSERT_NE(moreGames, nullptr);
    // The more-games popup is loaded out of sight, far outside the screen and at scale 0, so that
    // its grid is ready when wanted.
    EXPECT_EQ(moreGames->getPosition(), engine::Vec2(50000, 6000));
    EXPECT_EQ(moreGames->getScale(), 0.0f);

    EXPECT_TRUE(sprite("newGameFrame")->isVisible());
    EXPECT_EQ(sprite("newGameIcon")->getTexture(), gameState.webNewGameTexture);
    EXPECT_EQ(gameState.webIconLink_Stable, kNewGameLink);
    // Index 1 is the second element, the one whose link and picture are used.
    EXPECT_TRUE(game().logged("URL Value icon is1: " + server.url("/newgame2.png")));
    EXPECT_EQ(requestsFor("/newgame1.png"), 0);
    EXPECT_FALSE(game().logged("Path= " + game().writableFile("singlegame.json")));
    EXPECT_TRUE(game().fileExists("singlegame.json"));

    // Once the poster is closed and the intro is over, the icon opens its game's page.
    game().advance(1.0);
    game().tap(game().find("posterCloseButton"));
    // advance() takes a duration, so the time already played is subtracted to arrive at 14.5 s.
    game().advance(14.5 - game().time());
    // Drops the calls made so far, so that the opened page can come from this tap alone.
    desktop_host::takeCalls();
    game().tap(game().find("newGameFrame"));
    EXPECT_TRUE(hostOpened(kNewGameLink));

    // The next title screen: the icon at once and the grid from memory, without a request.
    ASSERT_TRUE(enter("onLevelSelect", "LevelSelect"));
    // Taken after the title screen was left, so the requests of the first visit are not counted.
    const std::size_t before = server.requestCount();
    ASSERT_TRUE(enter("onSplash", "Splash"));
    EXPECT_TRUE(sprite("newGameFrame")->isVisible());
    EXPECT_EQ(sprite("newGameIcon")->getTexture(), gameState.webNewGameTexture);
    // Thirty frames in which a request could start; the count must not move.
    game().frames(30);
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_EQ(sprite("gridIcons0")->getTexture(), gameState.webTexture[0]);
    EXPECT_EQ(title()->getChildByTag(Splash::webPosterTag), nullptr) << "every other visit";
}

TEST_F(SplashWebOnlineTest, AnswersThatArriveAfterTheTitleWasLeftChangeNothing) {
    serveService("late");
    game().launch();
    // The three documents have been asked for and are held at the gate, so the screen is left with
    // every answer outstanding.
    ASSERT_TRUE(playUntil([&] { return server.requestCount() == 3; }));
    ASSERT_TRUE(enter("onLevelSelect", "LevelSelect"));
    // Recorded after the scene change, because leaving the screen may itself alter these values;
    // the late answers must not.
    const int alert = gameState.AlertIndex, moreGamesAlert = gameState.AlertIndex_MoreGame, ring = gameState.RingIndex, poster = gameState.isWebPosterLoaded;

    server.open("late");
    // The answers really have to arrive, or the checks below would prove nothing.
    ASSERT_TRUE(answerAll());
    game().frames(5);
    EXPECT_EQ(server.requestCount(), 3u) << "no picture asked for";
    // A late document is not even stored: its receiver went with the title screen.
    for (const char* file : {"bannerFile.json", "singlegame.json", "moregame.json"}) EXPECT_FALSE(game().fileExists(file)) << file;
    EXPECT_FALSE(gameState.isNewGameTextureLoaded);
    EXPECT_EQ(gameState.webIconLink_Stable, "");
    EXPECT_EQ(gameState.webStrName[0], "");
    EXPECT_EQ(gameState.AlertIndex, alert);
    EXPECT_EQ(gameState.AlertIndex_MoreGame, moreGamesAlert);
    EXPECT_EQ(gameState.RingIndex, ring);
    EXPECT_EQ(gameState.isWebPosterLoaded, poster);

    // The next visit asks again.
    ASSERT_TRUE(enter("onSplash", "Splash"));
    // The gate is open by now, so these answers come without delay.
    ASSERT_TRUE(playUntil([&] { return gameState.isNewGameTextureLoaded && gameState.isLoadedAllImageFromServer == 1; }));
    // One request from the visit that was left and one from this one. The poster list is not
    // counted, since the poster comes on every other visit.
    EXPECT_EQ(requestsFor(kSingleGamePath), 2);
    EXPECT_EQ(requestsFor(kMoreGamesPath), 2);
}

// A service that sends the status line and part of a header, then closes: the documents
// stored by an earlier visit stay as they were, and nothing further is asked for.
TEST_F(SplashWebOnlineTest, AnswersCutInTheirHeaderLeaveTheStoredDocumentsAsTheyWere) {
    // The status line says 200 but the header never ends, so success must not be judged by the
    // code alone.
    const std::string cut = "HTTP/1.1 200 OK\r\nContent-Ty";
    for (const char* path : {kBannerPath, kSingleGamePath, kMoreGamesPath}) server.serve(path, cut);
    const std::vector<std::string> files{"bannerFile.json", "singlegame.json", "moregame.json"};
    for (const std::string& file : files) {
        // Each file holds its own name, so a document written to the wrong file would show as
        // well.
        const std::string stored = "{\"stored\":\"" + file + "\"}";
        ASSERT_TRUE(engine::files().writeAtomic(game().writableFile(file), stored.data(), stored.size()));
    }
    game().launch();
    // The count shows that the three were asked for, the idle client that their failures have been
    // handled.
    ASSERT_TRUE(playUntil([&] { return server.requestCount() == 3 && engine::httpClient().pendingRequests() == 0; }))
        << describe();
    game().frames(5);
    EXPECT_EQ(server.requestCount(), 3u) << describe();
    for (const std::string& file : files) {
        const auto bytes = engine::files().read(game().writableFile(file));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "{\"stored\":\"" + file + "\"}") << file;
    }
    // One line for each of the three documents.
    EXPECT_EQ(logCount("Error buffer: answer cut short in its header"), 3);
    EXPECT_FALSE(gameState.isNewGameTextureLoaded);
}

// Redirects stay where their first address may go: a document on the service's own host, a
// picture under the picture rule. Refused hops are never asked for.
TEST_F(SplashWebOnlineTest, RedirectsOfDocumentsAndPicturesAreHeldToTheirRules) {
    serveService();
    // The same port under another host name. The rule compares names, so this counts as elsewhere
    // although the server is the same one.
    const std::string elsewhere = "http://localhost:" + std::to_string(server.port());
    server.serve(kBannerPath, Server::answer(302, "", "Location: " + elsewhere + kBannerPath + "\r\n"));
    // The first address is allowed and the second is not: a picture's redirect has to pass the
    // same rule as its first address.
    server.serve("/newgame2.png", Server::answer(302, "", "Location: http://cdn.example/newgame2.png\r\n"));
    // A location without a host stays on the service's own, so this one is followed.
    server.serve(kMoreGamesPath, Server::answer(302, "", "Location: /moved/moregames\r\n"));
    std::string list = R"({"moregame":[)";
    for (int i = 0; i < 16; ++i) {
        const std::string n = std::to_string(i);
        list += (i ? "," : "") + std::string(R"({"icon":")") + server.url("/icon" + n + ".png") +
                R"(","ituneslink":"https://store.example/game)" + n + R"(","appname":"Game )" + n + R"("})";
    }
    serve("/moved/moregames", list + "]}");

    game().launch();
    ASSERT_TRUE(playUntil([&] { return gameState.isLoadedAllImageFromServer == 1; })) << describe();
    // The grid may be complete before the other answers are in; the refusals are checked once
    // nothing is outstanding.
    ASSERT_TRUE(answerAll());
    // A followed redirect would have come back to this server under the same path and made it 2.
    EXPECT_EQ(requestsFor(kBannerPath), 1) << "the list on another host is not asked for";
    EXPECT_TRUE(game().logged("Error buffer: redirect refused: address not allowed"));
    EXPECT_FALSE(game().fileExists("bannerFile.json"));
    EXPECT_EQ(requestsFor("/newgame2.png"), 1);
    EXPECT_FALSE(gameState.isNewGameTextureLoaded) << "the icon moved to plain http elsewhere";
    EXPECT_EQ(requestsFor("/moved/moregames"), 1) << "the same host: followed";
    // The last of the 16 icons: the list reached through the redirect was used to its end.
    EXPECT_TRUE(gameState.webTexture[15]);
}

}  // namespace
