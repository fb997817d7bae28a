// The runner's dish demos from the launch: the title, the dish selection, a locked dish
// unlocked as a player does it, then the dish's script.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_test.h"
#include "tools/runner/dish_demos.h"
#include "tools/runner/player.h"

namespace {

// Plays dish scripts through the runner's player on a game started for the test, and judges them
// by the printed report, the number of failures and the calls made to the host. Events of the
// session flow through the onEvent callback into events, which is also handed to the player, and
// the player prints into out. player creates the object on first use, and TearDown drops it before
// the base class clears up the game it works on. The test of shot names needs no game and runs
// without the fixture.
class DishDemoTest : public GameTest {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        // The callback keeps a pointer to the fixture, so the fixture must outlive the session
        // that calls it.
        options.onEvent = [this](const driver::Event& event) { events.observe(event); };
        return options;
    }
    runner::Player& player() {
        if (!player_) {
            runner::PlayerOptions options;
            options.shots = false;
            player_ = std::make_unique<runner::Player>(game(), events, out, options);
        }
        return *player_;
    }
    std::vector<runner::Command> script(const std::string& text) {
        runner::ParseResult parsed = runner::parseGameScript(text);
        // A fatal ASSERT cannot be used in a function that returns a value, so a bad script marks
        // the test as failed and the commands are still returned.
        EXPECT_TRUE(parsed.errors.empty());
        return parsed.commands;
    }
    void TearDown() override {
        player_.reset();
        GameTest::TearDown();
    }

    // Mutable because the const sessionOptions hands out a callback that changes it.
    mutable runner::EventWatch events;
    std::ostringstream out;
    std::unique_ptr<runner::Player> player_;
};

TEST_F(DishDemoTest, EveryBuiltDishHasItsScriptAndTheOmeletIsOpenFromTheLaunch) {
    ASSERT_FALSE(runner::dishDemos().empty());
    for (const runner::DishDemo& demo : runner::dishDemos()) {
        std::vector<runner::Command> commands;
        std::vector<std::string> errors;
        // The message is built only when the check fails, so errors may be empty after a
        // successful load.
        EXPECT_TRUE(runner::loadDishScript(demo, commands, errors)) << demo.name << ": " << errors.front();
        // Comparing addresses shows that the lookup returns the table's own entry, and that no
        // earlier dish has the same name.
        EXPECT_EQ(runner::findDishDemo(demo.name), &demo);
    }
    EXPECT_FALSE(runner::isLockedAtLaunch(*runner::findDishDemo("omelet")));
    EXPECT_EQ(runner::findDishDemo("pancake"), nullptr);
}

TEST(DishDemoShots, AMomentIsNamedByItsDishStepAndWordsAndTheScriptsNameTheirsSo) {
    const struct {
        const char* dish;
        const char* scene;
        const char* moment;
        const char* file;
    } cases[] = {
        {"baconham", "BaconHam_Level1", "bacon fried", "baconham_1_bacon-fried.png"},
        {"eggmuffin", "Egg_Muffin_4", "muffins-baked", "eggmuffin_4_muffins-baked.png"},
        {"croissant", "Croissant_Level12", "served", "croissant_12_served.png"},
        {"juice", "LastScreen", "drunk", "juice_drunk.png"},  // no step's scene: no number
    };
    // The number in the file name equals the digits at the end of the scene's name, and spaces in
    // the words become hyphens: Level1 and "bacon fried" give 1_bacon-fried.
    for (const auto& c : cases) EXPECT_EQ(runner::momentShotName(c.dish, c.scene, c.moment), c.file) << c.moment;
    EXPECT_EQ(runner::photoShotName("omelet"), "omelet_photo.png");

    for (const runner::DishDemo& demo : runner::dishDemos()) {
        std::vector<runner::Command> commands;
        std::vector<std::string> errors;
        ASSERT_TRUE(runner::loadDishScript(demo, commands, errors));
        // A script's shot needs the dish, a number and lower-case words joined by hyphens, or the
        // word photo. A name without a number, such as juice_drunk.png, would not match.
        const std::regex scheme(std::string(demo.name) + "_([0-9]+_[a-z0-9]+(-[a-z0-9]+)*|photo)\\.png");
        for (const runner::Command& command : commands) {
            if (command.kind == runner::CommandKind::Shot) {
                EXPECT_TRUE(std::regex_match(command.name, scheme)) << demo.name << ": " << command.text;
            }
        }
    }
}

TEST_F(DishDemoTest, ALockedDishIsUnlockedByItsVideoAndTheHostsRewardThenPlayed) {
    const runner::DishDemo juice{"juice", nullptr, nullptr};  // the commands below as its script
    EXPECT_TRUE(runner::isLockedAtLaunch(juice));
    ASSERT_TRUE(runner::reachDishSelection(game(), player(), 30.0)) << out.str();
    // The script starts by waiting for the dish's first scene, so it can pass only if playDish has
    // unlocked and opened the dish before. Its expect lines then check the stored key and the
    // chosen dish.
    EXPECT_TRUE(runner::playDish(game(), player(), juice,
                                 script("wait until scene Juice_Level1\n"
                                        "expect key V4VC_PlayVideo517 true\n"
                                        "expect state FoodIndex 5\n")))
        << out.str();
    EXPECT_EQ(player().failures(), 0) << out.str();
    // Shows that the dish was opened by way of the host's video call.
    EXPECT_TRUE(game().hostCalled("loadAdcolony_Reward"));
    EXPECT_NE(out.str().find("demo: watch the video that unlocks the dish"), std::string::npos);
}

TEST_F(DishDemoTest, ATargetUnderAnOpenPopupCannotBeTouched) {
    ASSERT_TRUE(runner::reachDishSelection(game(), player(), 30.0)) << out.str();
    player().play(script("go offerVideo515\ntap moreGamesButton\n"));
    // The message is checked in two parts because the touch point printed between them is not
    // fixed by this test.
    EXPECT_NE(out.str().find("FAILED line 2: tap moreGamesButton: cannot touch 'moreGamesButton' at "), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find(": it is covered by the popup 'RingAlertExtra'\n"), std::string::npos) << out.str();
}

}  // namespace
