// The web poster from the server (mode 201) against a loopback web service: the slot
// rotation, the kept pictures and every failure path.
#include "popups/ring_alert.h"

#include <zlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/key_value_store.h"
#include "engine/sprite.h"
#include "popups/ring_alert_extra.h"
#include "web_service_test.h"

namespace {

// Drives the web poster popup through its whole course: the list is fetched, the slot whose turn
// it is gives a picture and a link, and the picture is shown, saved and, on a later turn, taken
// from the file. openPoster resets the state a visit starts from, showPoster waits until the
// poster is in place and saved, and closePoster ends the visit, which moves the turn to the next
// slot. What lasts between visits is in the key-value store and in the writable files, and the
// failure tests check that both stay consistent.
constexpr const char* kListPath = "/webservice/api/banner/24";

// Builds one list element. The portrait address is left empty, so the landscape one is what the
// tests depend on.
std::string posterEntry(const std::string& picture, const std::string& link) {
    return R"({"bannerlandscape":")" + picture + R"(","bannerportrait":"","ituneslink":")" + link + R"("})";
}

std::string storeLink(int slot) { return "https://store.example/game" + std::to_string(slot); }

class RingAlertOnlineTest : public WebServiceTest {
protected:
    // Five slots, each with the picture "/poster<slot>.png"; slot 1 lists a stale poster first,
    // so only its last element can make the picture requested.
    std::string fiveSlots() const {
        std::string text = "{";
        for (int slot = 1; slot <= 5; ++slot) {
            const std::string n = std::to_string(slot);
            text += (slot > 1 ? "," : "") + std::string("\"banner") + n + "\":[";
            // /stale.png is not served and would also show up in the requested paths, so taking
            // the first element fails the test in two ways.
            if (slot == 1) text += posterEntry(server.url("/stale.png"), "https://store.example/stale") + ",";
            text += posterEntry(server.url("/poster" + n + ".png"), storeLink(slot)) + "]";
        }
        return text + "}";
    }
    void serveFiveSlots() {
        // Slot n gets a picture of shade 40 * n, from 40 to 200, so a saved file can be traced to
        // its slot by colour.
        serve(kListPath, fiveSlots());
        // Larger than the 920 x 690 placeholder: shown and saved in its place all the same.
        for (int slot = 1; slot <= 5; ++slot) serve("/poster" + std::to_string(slot) + ".png", picture(1000, 750, 40 * slot));
    }

    RingAlert* popup() const { return dynamic_cast<RingAlert*>(opener->getChildByTag(RingAlert::tag)); }
    engine::Sprite* poster() const { return dynamic_cast<engine::Sprite*>(session->find("posterSprite")); }

    RingAlert* openPoster() {
        // Closing a poster leaves other values in these two fields, so they are put back before
        // every opening.
        gameState.RingIndex = 0;
        gameState.isWebPosterLoaded = 3;
        return RingAlert::open(opener, RingAlert::posterFromServer);
    }
    // Opens the poster and waits until it is on screen and (when fetched) saved.
    bool showPoster() {
        if (!openPoster()) return false;
        // poster() is null until the popup has built its content, so it is tested first.
        if (!playUntil([&] { return poster() && poster()->isVisible(); })) return false;
        game().advance(1.0);  // slides in for 0.8 s, then saves
        // Confirms that the slide has ended at the middle of the design area, 384 high; a poster
        // still moving would fail here.
        return std::abs(poster()->getPositionY() - game().designToWorld({512, 384}).y) < 0.01f;
    }
    bool closePoster() {
        // A tap on the real button, so the closing code runs. Tests that remove the popup with
        // removeChildByTag skip it and leave the turn as it was.
        game().tap(game().find("posterCloseButton"));
        return playUntil([&] { return popup() == nullptr; }, 2.0);
    }
    int storedInt(const char* key) { return engine::store().getInt(key); }
    bool kept(int slot) { return engine::store().getBool(stored_keys::isWebPosterLoadedInCache(slot)); }
    std::string keptLink(int slot) { return engine::store().getString(stored_keys::webPosterGameLink(slot)); }
    // The colour of the middle of a saved poster file.
    int savedShade(int slot) {
        // Returns -1 when the file is absent or unreadable, which matches no served shade. In a
        // 920 x 690 file the middle pixel is 345 * 920 + 460 = 317,860, and its first colour byte
        // is at four times that, 1,271,440.
        engine::Image image;
        const auto bytes = engine::files().read(game().writableFile("webPoster" + std::to_string(slot) + ".png"));
        if (!engine::decodeImage(bytes, image)) return -1;
        return image.rgba[(std::size_t(image.height / 2) * image.width + image.width / 2) * 4];
    }
};

TEST_F(RingAlertOnlineTest, PostersRotateThroughTheFiveSlotsAndAKeptOneComesBackWithoutADownload) {
    serveFiveSlots();
    for (int visit = 1; visit <= 6; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        // The sixth visit comes round to slot 1, whose picture was saved on the first.
        const int slot = visit == 6 ? 1 : visit;
        const std::size_t before = server.requestCount();
        ASSERT_TRUE(showPoster());
        EXPECT_EQ(gameState.isWebPosterLoaded, 1);
        EXPECT_EQ(gameState.AlertIndex, RingAlert::posterFromServer);
        if (visit <= 5) {
            // The list is asked for on every visit; the picture follows it while the slot has none
            // kept.
            EXPECT_EQ(pathsSince(before), (std::vector<std::string>{kListPath, "/poster" + std::to_string(slot) + ".png"}));
            EXPECT_EQ(poster()->getTexture()->width(), 1000) << "the downloaded picture";
        } else {
            EXPECT_EQ(pathsSince(before), (std::vector<std::string>{kListPath})) << "the kept picture, no download";
            // The width tells the sources apart: 1000 is the download as served, 920 the file
            // saved at the placeholder's size.
            EXPECT_EQ(poster()->getTexture()->width(), 920) << "the saved file";
        }
        EXPECT_EQ(poster()->getContentSize(), engine::Size(920, 690)) << "in the placeholder's place";
        EXPECT_EQ(keptLink(slot), storeLink(slot));
        // Checked on the sixth visit too: showing the kept picture must not damage its file.
        EXPECT_EQ(savedShade(slot), 40 * slot);

        if (visit == 1) {
            game().tap(poster());
            EXPECT_TRUE(hostOpened(storeLink(1)));
            EXPECT_TRUE(game().logged("Request to: " + storeLink(1)));
            EXPECT_TRUE(game().logged("Path= " + game().writableFile("bannerFile.json")));
        }
        ASSERT_TRUE(closePoster());
        EXPECT_EQ(gameState.RingIndex, RingAlertExtra::popupClosed);
        EXPECT_EQ(gameState.isWebPosterLoaded, 2);
        EXPECT_EQ(gameState.AlertIndex, 0);
        EXPECT_TRUE(kept(slot));
        EXPECT_EQ(storedInt(stored_keys::lastPosterWas), slot);
        // The turn runs from 1 to 5 and wraps: after slot 4 comes 4 % 5 + 1 = 5, after slot 5
        // comes 5 % 5 + 1 = 1.
        EXPECT_EQ(storedInt(stored_keys::getPosterTurnIndex), slot % 5 + 1);
    }

    // The photo screens' cached poster is the last one closed, without network.
    const std::size_t before = server.requestCount();
    ASSERT_NE(RingAlert::open(opener, RingAlert::posterFromCache), nullptr);
    EXPECT_TRUE(poster()->isVisible());
    // The sixth visit closed slot 1, so its file is the one shown. The texture's key is the file
    // path, which proves where the picture came from.
    EXPECT_EQ(poster()->getTexture()->key(), game().writableFile("webPoster1.png"));
    game().frames(5);
    EXPECT_EQ(server.requestCount(), before);
}

// A slot's link changes to a picture that cannot be fetched yet. The slot keeps its old link
// until the new picture is saved, so the next visit fetches it instead of pairing the old
// picture with the new game's link.
TEST_F(RingAlertOnlineTest, AChangedLinkIsKeptOnlyWithItsNewPicture) {
    serve(kListPath, R"({"banner1":[)" + posterEntry(server.url("/a.png"), "https://store.example/a") + "]}");
    serve("/a.png", picture(920, 690, 60));
    ASSERT_TRUE(showPoster());
    ASSERT_TRUE(closePoster());
    ASSERT_EQ(keptLink(1), "https://store.example/a");

    // Closing moved the turn on to slot 2, which this list does not have, so it is set back to 1.
    engine::store().setInt(stored_keys::getPosterTurnIndex, 1);
    serve(kListPath, R"({"banner1":[)" + posterEntry(server.url("/b.png"), "https://store.example/b") + "]}");
    std::size_t before = server.requestCount();
    ASSERT_NE(openPoster(), nullptr);
    // Two requests, the list and /b.png, for which nothing is served yet. The client must also be
    // idle, so that the failed answer has been handled before the checks.
    ASSERT_TRUE(playUntil([&] { return server.requestCount() == before + 2 && engine::httpClient().pendingRequests() == 0; }));
    EXPECT_EQ(pathsSince(before).back(), "/b.png");
    EXPECT_FALSE(poster()->isVisible()) << "no picture, nothing shown";
    EXPECT_EQ(gameState.AlertIndex, RingAlert::posterFromServer);
    // Storing the new link at once would make the next visit find link and kept flag in agreement
    // and show the old picture for the new game.
    EXPECT_EQ(keptLink(1), "https://store.example/a");
    EXPECT_TRUE(kept(1));
    // Removed without the close button, so the turn stays at slot 1 for the next opening.
    opener->removeChildByTag(RingAlert::tag);

    serve("/b.png", picture(920, 690, 120));
    before = server.requestCount();
    ASSERT_TRUE(showPoster());
    EXPECT_EQ(pathsSince(before), (std::vector<std::string>{kListPath, "/b.png"}));
    EXPECT_EQ(keptLink(1), "https://store.example/b");
    EXPECT_EQ(savedShade(1), 120) << "the new picture replaced the old file";
    game().tap(poster());
    EXPECT_TRUE(hostOpened("https://store.example/b"));
}

// The document stored from an earlier answer is replaced only by one that came whole and reads.
TEST_F(RingAlertOnlineTest, AListAnswerOfNoUseEndsThePopupAndKeepsTheStoredDocument) {
    const std::string good = posterEntry(server.url("/p.png"), "https://store.example/p");
    const std::string stored = R"({"banner1":[)" + good + "]}";
    // The first two cases fail as HTTP answers; the others arrive whole but hold nothing usable
    // for slot 1. Both kinds must end the popup, but they leave different log lines, which
    // `failure` selects.
    const struct {
        const char* why;
        std::string answer;
        const char* failure;  // the error of an unsuccessful answer; null: a successful one
    } cases[] = {
        {"failed list", Server::answer(500, "busy"), "HTTP status 500"},
        {"header cut short", "HTTP/1.1 200 OK\r\nContent-Ty", "answer cut short in its header"},
        {"empty body", Server::answer(200, ""), nullptr},
        {"empty object", Server::answer(200, "{}"), nullptr},
        {"malformed JSON", Server::answer(200, R"({"banner1":[)" + good), nullptr},
        {"wrong member types", Server::answer(200, R"({"banner1":[{"bannerlandscape":["x"],"ituneslink":"y"}]})"), nullptr},
        {"no member for the slot", Server::answer(200, R"({"banner2":[)" + good + "]}"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Written anew for each case, so damage done by one case cannot hide in the next.
        ASSERT_TRUE(engine::files().writeAtomic(game().writableFile("bannerFile.json"), stored.data(), stored.size()));
        server.serve(kListPath, c.answer);
        const std::size_t before = server.requestCount();
        const std::size_t logsBefore = game().logLines().size();
        ASSERT_NE(openPoster(), nullptr);
        ASSERT_TRUE(playUntil([&] { return popup() == nullptr; }));
        EXPECT_EQ(gameState.AlertIndex, 0);
        EXPECT_EQ(gameState.RingIndex, RingAlertExtra::popupClosed);
        // Still the 3 set by openPoster; closing a shown poster would have made it 2.
        EXPECT_EQ(gameState.isWebPosterLoaded, 3);
        EXPECT_EQ(pathsSince(before), (std::vector<std::string>{kListPath})) << "no picture asked for";
        const auto bytes = engine::files().read(game().writableFile("bannerFile.json"));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), stored);
        const std::vector<std::string> logs = game().logLines();
        // The lines logged during this case alone, so the exact comparison below is not disturbed
        // by earlier ones.
        const std::vector<std::string> failure(logs.begin() + static_cast<std::ptrdiff_t>(logsBefore), logs.end());
        if (c.failure) {
            // The code is taken from the status line: the answer cut in its header still reports
            // 200, though it counts as failed.
            const std::string code = c.answer.find(" 500 ") != std::string::npos ? "500" : "200";
            EXPECT_EQ(failure, (std::vector<std::string>{"onHttpRequestCompleted - Response code: " + code,
                                                         "onHttpRequestCompleted - Response failed",
                                                         std::string("onHttpRequestCompleted - Error buffer: ") + c.failure}));
        } else {
            for (const std::string& line : failure) EXPECT_EQ(line.find("onHttpRequestCompleted"), std::string::npos);
            EXPECT_TRUE(game().logged("Document refused, bannerFile.json kept as it was"));
        }
    }
}

TEST_F(RingAlertOnlineTest, APictureThatDoesNotComeLeavesThePopupInvisibleAndTheSlotWhereItWas) {
    // `requested` tells where a picture is turned down: after its answer came, or by its address
    // alone, before any request is made.
    const struct {
        const char* why;
        std::string address;
        bool requested;
    } cases[] = {
        {"not found", server.url("/missing.png"), true},
        {"not a picture", server.url("/garbage.png"), true},
        {"over four megapixels", server.url("/huge.png"), true},
        {"a header claiming 8192 x 8192", server.url("/bomb.png"), true},
        {"plain http elsewhere", "http://cdn.example/p.png", false},
        {"other scheme", "file:///etc/passwd", false},
    };
    serve("/garbage.png", "GIF89a not really");
    // 2049 x 2049 is 4,198,401 pixels, just above 4 x 1024 x 1024 = 4,194,304.
    serve("/huge.png", picture(2049, 2049, 90));
    // A few bytes that would ask for 256 MB of pixels.
    std::string bomb = picture(4, 4, 90);
    // In a PNG the width is at byte 16 and the height at byte 20, both big-endian; 00 00 20 00 is
    // 8192. The length 4 is passed because the text starts with a zero byte and would otherwise
    // come out empty. 8192 x 8192 x 4 bytes make the 256 MB.
    for (int at : {16, 20}) bomb.replace(std::size_t(at), 4, std::string("\x00\x00\x20\x00", 4));
    // The changed header needs a new checksum, or the picture would be refused for that and not
    // for its size. It covers 17 bytes from offset 12, the 4 of the chunk type and the 13 of its
    // data.
    const std::uint32_t crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bomb.data() + 12), 17));
    // Stored right behind them, at 12 + 17 = 29, highest byte first: the shifts are 24, 16, 8 and
    // 0.
    for (int i = 0; i < 4; ++i) bomb[std::size_t(29 + i)] = static_cast<char>(crc >> (24 - 8 * i));
    int width = 0, height = 0;
    // Makes sure that the altered header still reads as a picture, so this case tests the claimed
    // size and not a broken file.
    ASSERT_TRUE(engine::readImageSize(reinterpret_cast<const std::uint8_t*>(bomb.data()), bomb.size(), width, height));
    ASSERT_EQ(width, 8192);
    serve("/bomb.png", bomb);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        serve(kListPath, R"({"banner1":[)" + posterEntry(c.address, "https://store.example/p") + "]}");
        const std::size_t before = server.requestCount();
        ASSERT_NE(openPoster(), nullptr);
        // The client is idle before the list is asked for as well, so the count has to grow first.
        ASSERT_TRUE(playUntil([&] { return server.requestCount() > before && engine::httpClient().pendingRequests() == 0; }));
        game().frames(2);
        // Two requests are the list and the picture, one is the list alone.
        EXPECT_EQ(pathsSince(before).size(), c.requested ? 2u : 1u);
        EXPECT_FALSE(poster()->isVisible());
        EXPECT_EQ(gameState.AlertIndex, RingAlert::posterFromServer);
        EXPECT_EQ(gameState.RingIndex, 0);
        // Unlike an unusable list, a missing picture does not end the popup: it stays open and
        // invisible, with the values from openPoster unchanged.
        EXPECT_EQ(gameState.isWebPosterLoaded, 3);
        EXPECT_EQ(storedInt(stored_keys::getPosterTurnIndex), 0) << "the slot does not move on";
        EXPECT_FALSE(kept(1));
        EXPECT_FALSE(game().fileExists("webPoster1.png"));
        // The popup does not close by itself here, so it is taken out before the next case opens
        // its own.
        opener->removeChildByTag(RingAlert::tag);
    }
    // A picture that fails logs none of the lines that a failed list does.
    EXPECT_EQ(logCount("onHttpRequestCompleted"), 0);
}

TEST_F(RingAlertOnlineTest, AnUnreadableKeptPictureForgetsEveryKeptPoster) {
    serve(kListPath, R"({"banner1":[)" + posterEntry(server.url("/p.png"), "https://store.example/p") + "]}");
    engine::KeyValueStore& store = engine::store();
    for (int slot = 1; slot <= 3; ++slot) store.setBool(stored_keys::isWebPosterLoadedInCache(slot), true);
    // The same link as in the list, so the slot counts as kept and the popup turns to the file
    // instead of downloading.
    store.setString(stored_keys::webPosterGameLink(1), "https://store.example/p");
    // Six bytes that do not decode as a picture.
    ASSERT_TRUE(engine::files().writeAtomic(game().writableFile("webPoster1.png"), "broken", 6));

    const std::size_t before = server.requestCount();
    ASSERT_NE(openPoster(), nullptr);
    ASSERT_TRUE(playUntil([&] { return gameState.RingIndex == RingAlertExtra::popupClosed; }));
    // Slots 2 and 3 were marked as kept too, and lose their mark although slot 1 alone was found
    // unreadable.
    for (int slot = 1; slot <= 5; ++slot) EXPECT_FALSE(kept(slot)) << slot;
    EXPECT_EQ(gameState.webPosterGameLink, "");
    EXPECT_EQ(gameState.AlertIndex, 0);
    EXPECT_NE(popup(), nullptr) << "left in its scene, invisible";
    EXPECT_FALSE(poster()->isVisible());
    // The picture is not fetched in its place during this visit; with the marks gone, a later one
    // can do so.
    EXPECT_EQ(pathsSince(before), (std::vector<std::string>{kListPath}));
}

TEST_F(RingAlertOnlineTest, OfflineNothingIsAskedFor) {
    desktop_host::setOnline(false);
    RingAlert* made = openPoster();
    ASSERT_NE(made, nullptr);
    game().frames(10);
    // The popup object is made even offline, but stays without content.
    EXPECT_EQ(made->getChildrenCount(), 0u);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(engine::httpClient().pendingRequests(), 0u);
}

}  // namespace
