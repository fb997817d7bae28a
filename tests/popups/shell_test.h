#pragma once
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "support/game_test.h"
#include "support/opener_scene.h"

// The game headless without its launch: the game state at its load values with the launch's
// orientation and banner place, and a plain running scene whose layer ("opener") stands for
// the screen that opens a popup or adds the advertising layer.
class ShellTest : public GameTest {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.launch = false;
        return options;
    }

    void SetUp() override {
        GameTest::SetUp();
        resetGameState();
        opener = test_support::runOpenerScene();
        game().frames(1);
    }

    void TearDown() override {
        GameTest::TearDown();
        resetGameState();
    }

    // How often a text occurs in a category's events, from event `from` on.
    int count(const std::string& category, const std::string& text, std::size_t from = 0) const {
        const std::vector<std::string> all = session->texts(category);
        int n = 0;
        for (std::size_t i = from; i < all.size(); ++i) n += all[i] == text;
        return n;
    }

    engine::Layer* opener = nullptr;
};
