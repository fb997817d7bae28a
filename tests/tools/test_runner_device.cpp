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
#include "temp_folder.h"

#ifndef RUNNER_PATH
#error "RUNNER_PATH (the built runner) is not set by the build"
#endif

namespace {

struct Played {
    int status = -1;
    std::string output;

    int count(const std::string& part) const {
        int n = 0;
        for (std::size_t at = output.find(part); at != std::string::npos; at = output.find(part, at + 1)) ++n;
        return n;
    }
};

class RunnerDeviceTest : public ::testing::Test {
protected:
    Played play(const std::string& script, const std::string& options) {
        const std::string file = folder / ("script" + std::to_string(++runs) + ".txt");
        std::ofstream(file) << script;
        Played run;
        const std::string command = std::string(RUNNER_PATH) + " --script " + file + " --out " +
                                    folder / ("out" + std::to_string(runs)) + " " + options + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
        const int raw = ::pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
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
    EXPECT_EQ(run.count("] host showMoreApps "), 1) << run.output;
}

TEST_F(RunnerDeviceTest, ARestartFindsTheSettingsWhereTheFirstRunLeftThemAndTheVideoUnlocksReset) {
    testing_support::LoopbackHttpServer service;
    ASSERT_TRUE(service.listening());
    engine::Image poster;
    poster.width = 92;
    poster.height = 69;
    poster.rgba.assign(std::size_t(92) * 69 * 4, 200);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(engine::encodePng(poster, png));
    service.serve("/webservice/api/banner/24",
                  testing_support::LoopbackHttpServer::answer(
                      200, R"({"banner1":[{"bannerlandscape":")" + service.url("/poster1.png") +
                               R"(","bannerportrait":"","ituneslink":"https://store.example/poster1"}]})"));
    service.serve("/poster1.png", testing_support::LoopbackHttpServer::answer(200, std::string(png.begin(), png.end())));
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
    ASSERT_EQ(first.status, 0) << first.output;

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
