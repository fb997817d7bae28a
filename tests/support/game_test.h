#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/driver/session.h"

// A test with the game running headless (tools/driver/session.h). Override sessionOptions()
// for another visible size or seed. Every test fails that made the game ask for a packaged
// file the asset pack lacks.
class GameTest : public ::testing::Test {
protected:
    virtual driver::SessionOptions sessionOptions() const { return {}; }

    void SetUp() override { session = std::make_unique<driver::Session>(sessionOptions()); }

    void TearDown() override {
        if (session) {
            const std::vector<std::string> missing = session->missingAssets();
            std::string names;
            for (const std::string& name : missing) names += "\n  " + name;
            EXPECT_TRUE(missing.empty()) << "the game asked for packaged files the pack lacks:" << names;
        }
        session.reset();
    }

    driver::Session& game() { return *session; }

    std::unique_ptr<driver::Session> session;
};
