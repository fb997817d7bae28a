// The runner as a device's user sees it: the desktop host's connectivity switched mid-run, and
// a second run in the writable folder the first one left (--writable).
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/loopback_http_server.h"
#include "support/command_output.h"
#include "temp_folder.h"

#ifndef RUNNER_PATH
#error "RUNNER_PATH (the built runner) is not set by the build"
#endif

namespace {

using Played = CommandOutput;

// Each test gets its own fixture object, so the folder and the run counter start fresh. A test
// writes its script as plain text, and play() hands it to the built runner as a separate process,
// so a test sees nothing but the exit status and the printed text. Two calls in one test share the
// folder but no game state, unless the options name a writable folder for both.
class RunnerDeviceTest : public ::testing::Test {
protected:
    Played play(const std::string& script, const std::string& options) {
        // The counter goes up before its first use, so the first run gets script1.txt and out1,
        // the second script2.txt and out2. Neither run overwrites the other's script or mixes
        // pictures into its output.
        const std::string file = folder / ("script" + std::to_string(++runs) + ".txt");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the runner opens it.
        std::ofstream(file) << script;
        return runCommand(std::string(RUNNER_PATH) + " --script " + file + " --out " +
                          folder / ("out" + std::to_string(runs)) + " " + options);
    }

    TempFolder folder;
    int runs = 0;
};

TEST_F(RunnerDeviceTest, ConnectivitySwitchedMidRunDecidesWhetherTheStorePageOpens) {
    const Played run = play(
        "go onPhoto\n"
        "wait 1.5\n"
        "host connectivity on\n"
        "tap moreGamesButton\n"
        "wait 0.5\n"
        "host connectivity off\n"
        "tap moreGamesButton\n"
        "wait 0.5\n"
        "expect host isConnected\n"
        "expect host showMoreApps\n",
        "");
    EXPECT_EQ(run.status, 0) << run.output;
    // The script's own check on showMoreApps holds for one call or for several. The exact count is
    // what shows that the second tap, made with connectivity off, added no call.
    EXPECT_EQ(run.count("] host showMoreApps "), 1) << run.output;
}

// The title's quit "Yes" as the host answers: with an interstitial and a host that never closes
// the app, the title answers again after 5 s; otherwise the game ends, and the lines after it
// are not played (checks still are).
TEST_F(RunnerDeviceTest, TheTitlesQuitYesEndsTheGameOrComesBackAsTheHostAnswers) {
    const std::string quit =
        "wait 15\n"
        "key back\n"
        "wait 0.5\n"
        "tap quitLeaveButton\n"
        "expect scene Splash\n"
        "wait 7\n"
        "tap playSprite\n"
        "wait 1.5\n"
        "expect scene LevelSelect\n"
        "expect host isAvailAd\n"
        "expect host loadAdmob\n";
    const struct {
        const char* host;
        int status;
        const char* says;
    } cases[] = {
        {"host interstitial on\nhost closes-app off\n", 0, "] scene LevelSelect\n"},
        {"host interstitial off\n", 1,
         "runner: the game ended at 15.517 s: the game ended itself (line 5: tap quitLeaveButton)"},
        {"host interstitial on\nhost closes-app on\n", 1,
         "runner: the game ended at 15.517 s: the host closed the app after its interstitial (line 6: tap "
         "quitLeaveButton)"},
        // Never told whether an interstitial is ready, the game takes it that none is.
        {"host interstitial on\nhost lacks isAvailAd\n", 1, "the game ended itself (line 6: tap quitLeaveButton)"},
    };
    for (const auto& c : cases) {
        const Played run = play(std::string(c.host) + quit, "--no-shots");
        EXPECT_EQ(run.status, c.status) << c.host << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.host << run.output;
        // In the case that comes back to the title every line is played, so there is no "not
        // played" message to look for.
        if (c.status == 0) continue;
        const int wait = c.host == std::string("host interstitial off\n") ? 7 : 8;
        const std::string notPlayed = "FAILED line " + std::to_string(wait) + ": not played, the game has ended (wait 7)\n";
        EXPECT_NE(run.output.find(notPlayed), std::string::npos)
            << c.host << run.output;
        // Without --keep-going the first failed line is the last one reported, so the taps and
        // waits after "wait 7" add no failures of their own. The scene check before it still
        // passes on the ended game.
        EXPECT_EQ(run.count("FAILED"), 1) << c.host << run.output;
        EXPECT_EQ(run.count("script wait 7"), 0) << c.host << run.output;
    }
}

TEST_F(RunnerDeviceTest, TheHostsEndGameStopsTheLineAtItsFrameAndLaterLinesFail) {
    const Played run = play("wait 0.5\nhost endGame\nexpect system end game\ntap 512,384\nwait 1\n", "--keep-going");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("runner: the game ended at 0.500 s: the host called endGame (line 2: host endGame)"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("FAILED line 4: not played, the game has ended (tap 512,384)"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("FAILED line 5: not played, the game has ended (wait 1)"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.count("FAILED"), 2) << run.output;
}

TEST_F(RunnerDeviceTest, TheHostsVideoAnswersDecideTheReward) {
    const struct {
        const char* host;
        const char* unlocked;
        int noAdMessages;
    } cases[] = {
        {"host video on\nhost watched on\n", "true", 0},
        {"host video on\nhost watched off\n", "false", 0},
        {"host video off\nhost watched on\n", "false", 1},
    };
    // The reward needs both answers: a video to play and one watched to its end. The message about
    // a missing ad belongs to the case without a video alone, and a count of 0 in the other two
    // checks that it stays away.
    for (const auto& c : cases) {
        const Played run = play(std::string(c.host) +
                                    "go onLevelSelect\n"
                                    "go offerVideo517\n"
                                    "tap videoButton\n"
                                    "wait 0.5\n"
                                    "expect host loadAdcolony_Reward\n"
                                    "expect key V4VC_PlayVideo517 " + c.unlocked + "\n"
                                    "expect " + std::to_string(c.noAdMessages) + " system No Ad to show\n",
                                "--no-shots");
        EXPECT_EQ(run.status, 0) << c.host << run.output;
    }
}

TEST_F(RunnerDeviceTest, ARestartFindsTheSettingsWhereTheFirstRunLeftThemAndTheVideoUnlocksReset) {
    testing_support::LoopbackHttpServer service;
    ASSERT_TRUE(service.listening());
    engine::Image poster;
    poster.width = 92;
    poster.height = 69;
    // Four bytes for each pixel, 92 * 69 * 4 = 25392. The multiplication is done in size_t.
    poster.rgba.assign(std::size_t(92) * 69 * 4, 200);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(engine::encodePng(poster, png));
    // The banner answer names a picture on this same server, so the runner makes two requests and
    // both stay on the loopback address.
    service.serve("/webservice/api/banner/24",
                  testing_support::LoopbackHttpServer::answer(
                      200, R"({"banner1":[{"bannerlandscape":")" + service.url("/poster1.png") +
                               R"(","bannerportrait":"","ituneslink":"https://store.example/poster1"}]})"));
    service.serve("/poster1.png", testing_support::LoopbackHttpServer::answer(200, std::string(png.begin(), png.end())));
    // The / binds tighter than the +, so this is the option followed by the folder's full path.
    // Both runs get the same string, which is how the second finds what the first stored.
    const std::string writable = "--writable " + folder / "writable";

    const Played first = play(
        "wait 2.0\n"
        "expect visible posterSprite\n"
        "tap posterCloseButton          # the poster rotation moves on\n"
        "wait 14.0\n"
        "tap soundButton                # sound off\n"
        "expect key isSound false\n"
        "go onCroissant_Level2          # a played dish\n"
        "expect key isCroissantPlayed true\n"
        "go onLevelSelect\n"
        "go offerVideo517\n"
        "tap videoButton\n"
        "host myCppFunction\n"
        "expect key V4VC_PlayVideo517 true\n",
        writable + " --web-service " + service.url(""));
    // Fatal, because the second run's checks mean nothing if the first did not store its keys and
    // poster.
    ASSERT_EQ(first.status, 0) << first.output;

    // No web service is given here, so webPoster1.png can only be the file the first run saved.
    // The video key was true when that run ended and has to read false now, while the played dish
    // and the sound setting stay.
    const Played second = play(
        "expect key isFirstTime true\n"
        "expect key isSound false\n"
        "expect key getPosterTurnIndex 2\n"
        "expect key lastPosterWas 1\n"
        "expect key isCroissantPlayed true\n"
        "expect file webPoster1.png\n"
        "expect key V4VC_PlayVideo517 false\n"
        "expect key V4VC_VideoAdd true\n",
        writable);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("the writable folder stays in " + folder / "writable"), std::string::npos);
}

}  // namespace
