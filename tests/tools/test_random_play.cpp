// tools/random-play as CI and a developer run it: a short storm of one seed with the built
// runner, the scripts it writes, and what it says without a runner.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "app/step_registry.h"
#include "support/command_output.h"
#include "temp_folder.h"

#ifndef RUNNER_PATH
#error "RUNNER_PATH (the built runner) is not set by the build"
#endif
#ifndef SOURCE_DIR
#error "SOURCE_DIR (the source tree) is not set by the build"
#endif

namespace {

using Played = CommandOutput;

// The settings stand before the command as shell assignments, so they apply to this one run and
// leave the test's own environment alone.
Played randomPlay(const std::string& environment) {
    return runCommand(environment + " " + SOURCE_DIR + "/tools/random-play");
}

// A file that cannot be opened gives an empty string, which the callers notice through their
// comparisons.
std::string contentOf(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RandomPlay, EverySceneOfASeedIsStormedFromItsOwnSeedAndEveryRegisteredStepIsAmongThem) {
    TempFolder folder;
    // The tool takes a build folder rather than a runner path, so the folder that holds the built
    // runner is passed.
    const std::string buildDir = std::filesystem::path(RUNNER_PATH).parent_path().string();
    const std::string oneShortSeed = "BUILD_DIR=" + buildDir + " RANDOM_PLAY_SECONDS=0.5 RANDOM_PLAY_SEEDS=4";
    const Played played = randomPlay(oneShortSeed + " RANDOM_PLAY_OUT=" + folder.path());
    // The rest reads the script this run wrote, so there is no point in going on without it.
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_NE(played.output.find("random play: seed 4 passed"), std::string::npos) << played.output;

    const std::string script = contentOf(folder / "seed4.txt");
    std::istringstream lines(script);
    std::set<std::string> opened, seeds;
    int monkeys = 0;
    // Reading the verb with >> skips blank lines; getline then takes what is left of that line.
    // The words live outside the loop body, and a line with too few leaves the earlier ones in
    // place, so just the first word of "go" and the second of "monkey" are used.
    for (std::string verb, first, second; lines >> verb;) {
        std::string rest;
        std::getline(lines, rest);
        std::istringstream words(rest);
        words >> first >> second;
        if (verb == "go") opened.insert(first);
        if (verb == "monkey") {
            ++monkeys;
            seeds.insert(second);
        }
    }
    EXPECT_GE(seeds.size(), 20u) << script;
    // A set drops duplicates, so equal sizes mean that no two storms share a seed.
    EXPECT_EQ(static_cast<int>(seeds.size()), monkeys) << script;
    // The steps come from the registry: every one is opened, and the tool names none.
    const std::string tool = contentOf(std::string(SOURCE_DIR) + "/tools/random-play");
    for (const StepDefinition* step : step_registry::allSteps()) {
        EXPECT_EQ(opened.count(step->openerName), 1u) << step->openerName;
        // Finding an opener's name in the tool's text would mean a list kept by hand beside the
        // registry.
        EXPECT_EQ(tool.find(step->openerName), std::string::npos) << step->openerName;
    }
    // The same seed writes the same script.
    ASSERT_EQ(randomPlay(oneShortSeed + " RANDOM_PLAY_OUT=" + folder / "again").status, 0);
    EXPECT_EQ(contentOf(folder / "again/seed4.txt"), script);
}

// An empty folder stands in for a build without a runner. The message must open the output, at
// position 0, and the single newline means that nothing else follows it.
TEST(RandomPlay, WithoutARunnerItSaysSoOnceAndHowToBuildIt) {
    TempFolder folder;
    const Played played = randomPlay("BUILD_DIR=" + folder.path() + " RANDOM_PLAY_OUT=" + folder / "out");
    EXPECT_EQ(played.status, 2) << played.output;
    EXPECT_EQ(played.output.find("random play: no runner in " + folder.path()), 0u) << played.output;
    EXPECT_NE(played.output.find("cmake --build"), std::string::npos) << played.output;
    EXPECT_EQ(std::count(played.output.begin(), played.output.end(), '\n'), 1) << played.output;
}

}  // namespace
