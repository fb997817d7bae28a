#pragma once
// A dish played whole by the runner's demo (tools/runner/dish_demos.h) from the launch, on the
// screen size the test is given: the title, the dish selection (a locked dish unlocked by its
// video and the host's reward), its steps through the touch dispatch, its photo screen.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/sprite.h"
#include "support/game_test.h"
#include "tools/runner/dish_demos.h"
#include "tools/runner/player.h"

class DishEndToEndTest : public GameTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = GetParam();
        options.onEvent = [this](const driver::Event& event) { events.observe(event); };
        return options;
    }
    void TearDown() override {
        player.reset();
        GameTest::TearDown();
    }

    // Plays the dish's demo to its photo screen; its moments' screenshots go into the
    // writable folder when `shots`.
    ::testing::AssertionResult playFromLaunch(const std::string& dish, bool shots = false) {
        const runner::DishDemo* demo = runner::findDishDemo(dish);
        if (!demo) return ::testing::AssertionFailure() << "no demo for " << dish;
        return playFromLaunch(*demo, shots);
    }
    // The same with steps of the test's own (a demo row not in the runner's table).
    ::testing::AssertionResult playFromLaunch(const runner::DishDemo& demo, bool shots) {
        std::vector<runner::Command> script;
        std::vector<std::string> errors;
        if (!runner::loadDishScript(demo, script, errors)) return ::testing::AssertionFailure() << errors.front();
        runner::PlayerOptions options;
        options.shots = shots;
        options.outDir = game().writablePath();
        player = std::make_unique<runner::Player>(game(), events, out, options);
        const bool played = runner::reachDishSelection(game(), *player, 30.0) && runner::playDish(game(), *player, demo, script);
        player->finish();
        if (!played || player->failures() > 0) return ::testing::AssertionFailure() << out.str();
        return ::testing::AssertionSuccess();
    }

    // The dish's moments in the order they were shot ("DISH_MOMENT.png" in the writable folder).
    std::vector<std::string> momentsShot(const std::string& dish) {
        const std::string marker = "shot " + game().writableFile(dish + "_");
        std::vector<std::string> moments;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.find(marker);
            const std::size_t end = line.find(".png", at);
            if (at != std::string::npos && end != std::string::npos)
                moments.push_back(line.substr(at + marker.size(), end - at - marker.size()));
        }
        return moments;
    }

    engine::Image picture(const std::string& name) {
        std::ifstream file(game().writableFile(name), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        engine::Image image;
        EXPECT_TRUE(engine::decodeImage(bytes, image)) << name;
        return image;
    }

    // The photo of the visible area was saved, and the photo screen shows it from the writable
    // folder.
    void expectThePhotoShown() {
        const engine::Image photo = picture("RenderedImage.jpg");
        EXPECT_EQ(photo.width, static_cast<int>(GetParam().width));
        EXPECT_EQ(photo.height, static_cast<int>(GetParam().height));
        const auto* shown = dynamic_cast<const engine::Sprite*>(game().find("photoSprite"));
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->getTexture(), nullptr);
        EXPECT_EQ(shown->getPictureName(), game().writableFile("RenderedImage.jpg"));
        EXPECT_EQ(shown->getTexture()->width(), photo.width);
    }

    mutable runner::EventWatch events;
    std::ostringstream out;
    std::unique_ptr<runner::Player> player;
};

// A 4:3 and a wide screen, named "1024x768", "1280x720".
inline auto endToEndScreens() { return ::testing::Values(engine::Size(1024, 768), engine::Size(1280, 720)); }
inline std::string screenName(const ::testing::TestParamInfo<engine::Size>& info) {
    return std::to_string(static_cast<int>(info.param.width)) + "x" + std::to_string(static_cast<int>(info.param.height));
}
