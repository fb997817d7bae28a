// The game state values scripts read and set by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/game_state.h"
#include "tools/driver/game_state_table.h"
#include "tools/driver/session.h"

namespace {

// Reads and writes the game state through names and text, and checks the global gameState to see
// that a written value really arrived. A write returns an empty string on success and the reason
// when it is refused. A read returns a bool and uses the same out parameter for the value or for a
// reason.
TEST(GameStateTable, ReadsAndSetsValuesByNameAsText) {
    driver::SessionOptions options;
    options.launch = false;
    driver::Session session(options);

    std::string value;
    ASSERT_TRUE(driver::readGameState("SelectedGlass", value));
    EXPECT_EQ(value, "7");
    EXPECT_EQ(driver::writeGameState("FoodIndex", "4"), "");
    EXPECT_EQ(gameState.FoodIndex, 4);
    EXPECT_EQ(driver::writeGameState("isAvail", "true"), "");
    EXPECT_TRUE(gameState.isAvail);
    EXPECT_EQ(driver::writeGameState("webPosterURL", "https://example.org/a b.png"), "");
    EXPECT_EQ(gameState.webPosterURL, "https://example.org/a b.png");
    ASSERT_TRUE(driver::readGameState("webPosterURL", value));
    EXPECT_EQ(value, "https://example.org/a b.png");

    EXPECT_EQ(driver::writeGameState("FoodIndex", "four"), "FoodIndex takes a whole number, not 'four'");
    EXPECT_EQ(driver::writeGameState("isAvail", "yes"), "isAvail takes true or false, not 'yes'");
    // The refused text "four" must leave the 4 written earlier in place.
    EXPECT_EQ(gameState.FoodIndex, 4);
    // toolPhase is a known name but has a value only while a step runs, and no game was launched
    // here.
    EXPECT_FALSE(driver::readGameState("toolPhase", value));
    EXPECT_EQ(value, "no step runs");
    EXPECT_EQ(driver::writeGameState("toolPhase", "2"), "toolPhase: no step runs");
    EXPECT_FALSE(driver::readGameState("noSuchState", value));

    const std::vector<std::string> names = driver::gameStateNames();
    // toolPhase is listed although reading it has just failed: the list holds names, whether or
    // not they have a value now.
    for (const char* name : {"FoodIndex", "SelectedPlate", "LevelNumber", "toolPhase", "RollCount"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

}  // namespace
