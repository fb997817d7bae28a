// The built runner, run as a program with small scripts.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <regex>
#include <iterator>
#include <string>
#include <vector>

#include "app/step_registry.h"
#include "engine/image.h"
#include "tools/runner/dish_demos.h"

#include "support/command_output.h"
#include "temp_folder.h"

#ifndef RUNNER_PATH
#error "RUNNER_PATH (the built runner) is not set by the build"
#endif

namespace {

using RunResult = CommandOutput;

// Runs the built program as a separate process in a temporary folder, so these tests judge exit
// status, printed text and files left behind. As used here, status 0 is a pass, 1 a check or demo
// that failed, and 2 a command line or script that was refused before playing.
class RunnerTest : public ::testing::Test {
protected:
    // Writes the script to a file and plays it with the output folder "out", where the tests then
    // look for logs, pictures and the writable folder. Extra arguments go last.
    RunResult runScript(const std::string& script, const std::string& extraArgs = "") {
        {
            // The inner block closes the file, so its text is on disk before the runner opens it.
            std::ofstream file(folder / "script.txt");
            file << script;
        }
        return run("--script " + folder / "script.txt" + " --out " + folder / "out " + extraArgs);
    }

    RunResult run(const std::string& args) {
        return runCommand(std::string(RUNNER_PATH) + " " + args);
    }

    TempFolder folder;
};

TEST_F(RunnerTest, ScriptPrintsTheEventLogWithSimulatedTimesAndPasses) {
    const RunResult result = runScript(
        "# the title screen, a tap and a trip to the background\n"
        "wait 0.5\n"
        "expect scene Splash   # the placeholder title\n"
        "tap 512,384\n"
        "background\n"
        "foreground\n"
        "wait 1\n");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("[   0.000] scene Splash\n"), std::string::npos) << result.output;
    // The background hook pauses the music and the effects at the simulated time it ran:
    // 0.5 s of waiting plus the tap's two frames.
    EXPECT_NE(result.output.find("[   0.533] music pause\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("[   0.533] sound pause all effects\n"), std::string::npos) << result.output;
    EXPECT_TRUE(std::filesystem::exists(folder / "out/events.log"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "out/writable"));
}

TEST_F(RunnerTest, FalseExpectationsFailWithTheirLineAndReason) {
    const RunResult result = runScript(
        "wait 0.1\n"
        "expect scene NoSuchScene\n"
        "expect visible noSuchNode\n"
        "expect key noSuchKey 1\n"
        "expect file noSuchFile.json\n"
        "expect sound noSuchSound.mp3\n"
        "expect host noSuchMethod\n"
        "tap noSuchNode\n"
        "expect scene Splash\n",
        "--keep-going");
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("FAILED line 2: expect scene NoSuchScene: expected scene NoSuchScene; observed scene Splash"),
              std::string::npos)
        << result.output;
    for (int line = 3; line <= 8; ++line) {
        EXPECT_NE(result.output.find("FAILED line " + std::to_string(line) + ":"), std::string::npos)
            << "line " << line << "\n" << result.output;
    }
    EXPECT_EQ(result.output.find("FAILED line 9"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("7 step(s) failed"), std::string::npos) << result.output;
}

TEST_F(RunnerTest, BadLinesAreErrorsWithTheirLineNumberAndNothingIsPlayed) {
    const RunResult result = runScript(
        "wait 1\n"
        "\n"
        "jump 3\n"
        "wait soon\n"
        "host noSuchCall\n"
        "stroke 10,10\n"
        "shot ../escape.png\n");
    EXPECT_EQ(result.status, 2) << result.output;
    for (int line : {3, 4, 5, 6, 7}) {
        EXPECT_NE(result.output.find("line " + std::to_string(line) + ":"), std::string::npos)
            << "line " << line << "\n" << result.output;
    }
    // The scene would be logged on launch, so its absence shows that the game was not started for
    // a script with errors.
    EXPECT_EQ(result.output.find("scene Splash"), std::string::npos) << result.output;
}

TEST_F(RunnerTest, HostCallsReachTheGameOnTheNextFrame) {
    // endGame is the one native call with an effect this runner can observe without a Java host.
    const RunResult result = runScript("host endGame\n");
    // A game that ends itself on the last line leaves no line unplayed, so the run still passes.
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("[   0.000] system end game\n"), std::string::npos) << result.output;
}

// With neither --demo nor --script the runner plays the omelet demo. Two seconds are too few to
// leave the title scene, so the run fails with status 1, yet it still writes its pictures and its
// summary.
TEST_F(RunnerTest, ADemoThatDoesNotReachItsDishInTheGivenSecondsFailsSayingSo) {
    const RunResult result =
        run("--size 1280x720 --seed 7 --seconds 2 --web-service http://127.0.0.1:9 --out " + folder / "demo");
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("FAILED: demo: the omelet was not reached in 2.0 s: the dish selection never came "
                                 "(the game is in scene Splash; "),
              std::string::npos)
        << result.output;
    // 2 s at 60 frames a second make the 120 frames.
    EXPECT_NE(result.output.find("2.000 s simulated in 120 frames; scene 'Splash'"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("summary: 2 screenshots written to " + folder / "demo\n"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("output: " + folder / "demo"), std::string::npos) << result.output;
    // A picture of each scene entered, and of the last frame.
    EXPECT_TRUE(std::filesystem::exists(folder / "demo/scene01_Splash.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "demo/last.png"));
}

TEST_F(RunnerTest, ShotSavesTheRunningSceneAtTheVisibleSizeIntoTheOutputFolder) {
    const RunResult result = runScript("wait 0.1\nshot title.png\n", "--size 1280x720");
    ASSERT_EQ(result.status, 0) << result.output;
    // With the scene it opened on, as a demo says it.
    EXPECT_NE(result.output.find("summary: 2 screenshots written to " + folder / "out\n"), std::string::npos)
        << result.output;
    std::ifstream file(folder / "out/title.png", std::ios::binary);
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function named bytes instead of a vector.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine::Image picture;
    ASSERT_TRUE(engine::decodeImage(bytes, picture));
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
}

TEST_F(RunnerTest, BadOptionsAreRefused) {
    for (const char* args : {"--size 0x768", "--size 1024", "--seed -1", "--seconds x", "--unknown 1", "--script",
                             "--demo pancake", "--demo omelet --script x.txt"}) {
        EXPECT_EQ(run(std::string(args) + " --out " + folder / "x").status, 2) << args;
    }
    // A wrong demo name is answered with the names that would work, not with the general usage
    // text.
    const RunResult unknown = run("--demo pancake");
    EXPECT_NE(unknown.output.find("runner: no demo for 'pancake' (known: omelet, "), std::string::npos);
    EXPECT_EQ(unknown.output.find("usage:"), std::string::npos) << unknown.output;
}

TEST_F(RunnerTest, RefusalsAreOneLineWithStatusTwoBeforeAnythingOfTheGame) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // runner looks at it.
    std::ofstream(folder / "plain-file") << "not a folder";
    // Writes a script under the given name and returns the arguments that play it, so a table row
    // can hold both.
    auto script = [this](const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return "--script " + folder / name;
    };
    const struct {
        std::string args;
        // A part of the expected line, enough to tell which check refused the arguments.
        std::string says;
    } cases[] = {
        {"--no-shots --bogus", "unknown option --bogus"},
        {"--no-shot", "unknown option --no-shot"},
        {"--bogus 1", "unknown option --bogus"},
        {"--seed", "--seed needs a value"},
        {"--script " + folder.path(), "--script " + folder.path() + " is a folder"},
        {"--writable " + folder / "plain-file", "--writable " + folder / "plain-file" + " is a file"},
        {"--web-service ftp://127.0.0.1", "bad --web-service 'ftp://127.0.0.1'"},
        {"--web-service http://", "bad --web-service 'http://'"},
        {script("fg.txt", "wait 1\nforeground\n"), "line 2: foreground without a background before it"},
        {script("far.txt", "tap 2000,100\n"), "line 1: the point 2000,100 lies outside the 1024 x 768 design space"},
    };
    for (const auto& c : cases) {
        // The case comes after --out so that a bare "--seed" really ends the command line; an
        // option behind it could be taken for its value.
        const RunResult result = run("--out " + folder / "refused " + c.args);  // the options last
        EXPECT_EQ(result.status, 2) << c.args << "\n" << result.output;
        EXPECT_EQ(result.output.rfind("runner: ", 0), 0u) << c.args << "\n" << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << c.args << "\n" << result.output;
        // One newline in the whole output: neither usage text nor any event of the game may follow
        // the refusal.
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << c.args << "\n" << result.output;
    }
    // A web service by its scheme and host is taken.
    const std::string web = script("web.txt", "wait 0.1\n") + " --web-service https://127.0.0.1:9";
    // The script just waits 0.1 s; the point is that the address passes the same option check that
    // refused the two above.
    EXPECT_EQ(run(web + " --out " + folder / "web").status, 0);
}

// The message gives the full path, which shows where a script's files end up: in "writable" inside
// the output folder.
TEST_F(RunnerTest, AMissingFileIsNamedInTheWritableFolderTheOutputKeeps) {
    const RunResult result = runScript("expect file nothing.json\n");
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("observed no " + folder / "out/writable/nothing.json\n"), std::string::npos)
        << result.output;
}

TEST_F(RunnerTest, ListStepsPrintsTheOpenerOfEveryRegisteredStep) {
    std::string openers;
    for (const StepDefinition* step : step_registry::allSteps()) openers += std::string(step->openerName) + "\n";
    const RunResult result = run("--list-steps");
    EXPECT_EQ(result.status, 0);
    // Compared whole, so the order must be the registry's and nothing else may be printed, which
    // lets other programs read the list.
    EXPECT_EQ(result.output, openers);
}

TEST_F(RunnerTest, TheFirstFailureStopsTheScript) {
    const RunResult result = runScript("expect scene Nowhere\nwait 1\n");
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_EQ(result.output.find("script wait 1"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("1 step(s) failed (stopped at the first; --keep-going plays on)"), std::string::npos)
        << result.output;
}

TEST_F(RunnerTest, SettingsSetBeforeAnythingElseAreThereAtTheLaunch) {
    // With the first run's defaults already written, the launch keeps the sound off.
    const RunResult result = runScript("set key isFirstTime true\nset key isSound false\nwait 0.5\nexpect key isSound false\n");
    EXPECT_EQ(result.status, 0) << result.output;
    // The order of the text stands for the order of the steps: the setting must be echoed before
    // the log shows the first scene.
    const std::size_t set = result.output.find("script set key isSound false");
    const std::size_t splash = result.output.find("] scene Splash");
    ASSERT_NE(set, std::string::npos) << result.output;
    EXPECT_LT(set, splash) << result.output;
    // A launch that wrote its own default over the setting would log this line.
    EXPECT_EQ(result.output.find("key isSound=true"), std::string::npos) << result.output;
}

TEST_F(RunnerTest, TheJavaHostStartsOnlyWhenSomethingTalksToIt) {
    // Either message counts as a start: on a machine without a Java VM the runner says so instead,
    // and the test still tells whether the host was asked for.
    auto started = [](const RunResult& result) {
        return result.output.find("desktop Java host is running") != std::string::npos ||
               result.output.find("runner: no Java VM") != std::string::npos;
    };
    EXPECT_FALSE(started(runScript("wait 0.1\n")));
    // A demo run does not need the host either; a host command or the --java-host option does.
    EXPECT_FALSE(started(run("--seconds 0.1 --out " + folder / "demo")));
    EXPECT_TRUE(started(runScript("host endGame\n")));
    EXPECT_TRUE(started(runScript("wait 0.1\n", "--java-host")));
}

TEST_F(RunnerTest, EveryDishPlaysInARowAndNoShotsTakesNoScreenshot) {
    const RunResult result = run("--demo all --no-shots --out " + folder / "demo");
    EXPECT_EQ(result.status, 0) << result.output;
    // The demos come from the runner's own table, so a dish added there is expected here without a
    // change to the test.
    for (const runner::DishDemo& dish : runner::dishDemos())
        EXPECT_NE(result.output.find(std::string("demo: pick the ") + dish.name), std::string::npos) << dish.name;
    EXPECT_NE(result.output.find("summary: "), std::string::npos) << result.output;
    // Leaving out the screenshots does not leave out the log.
    EXPECT_TRUE(std::filesystem::exists(folder / "demo/events.log"));
    for (const auto& entry : std::filesystem::directory_iterator(folder / "demo"))
        EXPECT_NE(entry.path().extension(), ".png") << entry.path();
}

TEST_F(RunnerTest, EveryDishInARowLeavesPicturesNamedInOneSchemeAndAQuietTerminal) {
    const std::string out = folder / "demo";
    const RunResult result = run("--demo all --out " + out);
    ASSERT_EQ(result.status, 0) << result.output;
    std::string dishes;
    // The bar is put before every name but the first. A leading bar would add an empty alternative
    // and let a name such as "_photo" match.
    for (const runner::DishDemo& dish : runner::dishDemos()) dishes += std::string(dishes.empty() ? "" : "|") + dish.name;
    const std::regex scheme("title|last|scene[0-9]{2,}_[A-Za-z0-9_]+|(" + dishes + ")_([0-9]+_[a-z0-9-]+|photo)");
    std::vector<std::string> certificates;
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        const std::string name = entry.path().stem().string();
        // regex_match has to cover the whole stem, so "omelet_5_eaten" and "scene01_Splash" pass
        // while a name with something extra at its end does not.
        EXPECT_TRUE(std::regex_match(name, scheme)) << name;
        if (name.find("_Certificate") != std::string::npos) certificates.push_back(name);
    }
    for (const runner::DishDemo& dish : runner::dishDemos())
        EXPECT_TRUE(std::filesystem::exists(out + "/" + runner::photoShotName(dish.name))) << dish.name;
    EXPECT_TRUE(std::filesystem::exists(out + "/title.png"));
    // The summary must agree with the number of PNG files found in the folder, not merely with
    // what the runner set out to write.
    EXPECT_NE(result.output.find("summary: " + std::to_string(pictures) + " screenshots written to " + out + "\n"),
              std::string::npos)
        << result.output;

    // The first photo screen's scene shot shows it with its fade over: its background where the
    // photo does not reach, as the omelet's photo moment does, not the step before.
    ASSERT_FALSE(certificates.empty());
    // A directory is listed in no particular order. The scene numbers are padded to two digits, so
    // sorting by name puts scene09 before scene10 and the first photo screen at the front.
    std::sort(certificates.begin(), certificates.end());
    // Reads the four RGBA bytes at row 12, column 12, near a corner of the picture. For a picture
    // 1024 wide they start at (12 x 1024 + 12) x 4 = 49200. A picture too small for that yields an
    // empty vector instead of a read past the end.
    const auto pixel = [&out](const std::string& name) {
        std::ifstream file(out + "/" + name + ".png", std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        engine::Image picture;
        EXPECT_TRUE(engine::decodeImage(bytes, picture)) << name;
        const std::size_t at = (12 * static_cast<std::size_t>(picture.width) + 12) * 4;
        return picture.rgba.size() > at + 3 ? std::vector<std::uint8_t>(picture.rgba.begin() + at, picture.rgba.begin() + at + 4)
                                            : std::vector<std::uint8_t>{};
    };
    EXPECT_EQ(pixel(certificates.front()), pixel("omelet_photo"));
    // A shot taken too early in the fade would still carry the colour of the step before.
    EXPECT_NE(pixel(certificates.front()), pixel("omelet_5_eaten"));

    // The host's hideAd every 0.1 s is in the event log each time, in the terminal now and then.
    const auto count = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    std::ifstream log(out + "/events.log");
    const std::string events{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    // The newline in the pattern restricts this to plain, single entries. The terminal count below
    // leaves it off, so that it also includes the lines that sum up several calls.
    const std::size_t logged = count(events, "] host hideAd\n");
    // At one call every 0.1 s, more than 1000 entries stand for over 100 s of simulated play.
    EXPECT_GT(logged, 1000u);
    EXPECT_LE(count(result.output, "] host hideAd"), logged / 5) << result.output;
    // A summed-up line gives the number of calls and the time they took: 40 calls 0.1 s apart are
    // 4.0 s.
    EXPECT_NE(result.output.find("] host hideAd \u00d740 over 4.0 s\n"), std::string::npos);
}

}  // namespace
