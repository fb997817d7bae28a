#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop_host.h"
#include "app/game_state.h"
#include "app/runtime_settings.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/http_client.h"
#include "engine/image.h"
#include "engine/jni/jni_bridge.h"
#include "engine/loopback_http_server.h"
#include "engine/task_queue.h"
#include "engine/node.h"
#include "tools/driver/session.h"
#include "support/opener_scene.h"

// The game headless and online (the desktop Java host of this test program answers the
// connectivity test with true) against a web service of the test's own on loopback. With
// launch() false the game is not launched and a plain running scene's layer ("opener") stands
// for the screen that opens a popup.
class WebServiceTest : public ::testing::Test {
protected:
    using Server = testing_support::LoopbackHttpServer;
    static constexpr std::chrono::seconds kNetworkWait{20};

    virtual bool withOpener() const { return true; }

    void SetUp() override {
        ASSERT_NE(engine::jni::javaVm(), nullptr) << "the Java VM did not start";
        ASSERT_TRUE(server.listening());
        runtime_settings::setWebServiceHost(server.url(""));
        desktop_host::setOnline(true);
        driver::SessionOptions options;
        options.launch = false;
        session = std::make_unique<driver::Session>(options);
        desktop_host::takeCalls();
        if (!withOpener()) return;
        opener = test_support::runOpenerScene();
        game().frames(1);
    }

    void TearDown() override {
        session.reset();
        desktop_host::setOnline(false);
        runtime_settings::setWebServiceHost("");
        resetGameState();
    }

    driver::Session& game() { return *session; }

    // Plays frames until `condition` holds, within `seconds` of simulated time. While requests
    // are in flight and no answer waits for the frame thread, no frame passes: the test waits
    // for the loopback transfer instead (in real time, at most kNetworkWait in all), so the
    // game's timeline does not depend on how fast the transfers are.
    bool playUntil(const std::function<bool()>& condition, double seconds = 60.0) {
        const auto deadline = std::chrono::steady_clock::now() + kNetworkWait;
        return game().waitUntil(
            [&] {
                while (!condition()) {
                    const bool answerDue = engine::httpClient().pendingRequests() > 0 && engine::frameTasks().empty();
                    if (!answerDue || std::chrono::steady_clock::now() > deadline) return false;
                    std::this_thread::yield();
                }
                return true;
            },
            seconds);
    }
    // Until every request sent has been answered or dropped.
    bool answerAll(double seconds = 60.0) {
        return playUntil([] { return engine::httpClient().pendingRequests() == 0; }, seconds);
    }

    // A PNG of one colour.
    static std::string picture(int width, int height, std::uint8_t shade) {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.rgba.assign(std::size_t(width) * std::size_t(height) * 4, shade);
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
        std::vector<std::uint8_t> png;
        engine::encodePng(image, png);
        return std::string(png.begin(), png.end());
    }
    void serve(const std::string& path, const std::string& body, const std::string& gate = "") {
        server.serve(path, Server::answer(200, body), gate);
    }
    // The paths asked for from request `from` on.
    std::vector<std::string> pathsSince(std::size_t from) const {
        const std::vector<std::string> all = server.requestedPaths();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
    }
    // How many log lines contain `part`.
    int logCount(const std::string& part) const {
        int n = 0;
        for (const std::string& line : session->logLines()) n += line.find(part) != std::string::npos;
        return n;
    }
    bool hostOpened(const std::string& link) {
        for (const desktop_host::HostCall& call : desktop_host::takeCalls()) {
            if (call.method == "showMoreApps" && call.args == std::vector<std::string>{link}) return true;
        }
        return false;
    }

    Server server;  // before the session: it outlives the game's client
    std::unique_ptr<driver::Session> session;
    engine::Layer* opener = nullptr;
};
