// The runner's default demo: from the launch through the title screen to the dish selection,
// then the omelet's five steps up to the photo screen, with the dish photo in the output; and
// that it repeats exactly for a seed.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/image.h"
#include "support/command_output.h"
#include "temp_folder.h"

#ifndef RUNNER_PATH
#error "RUNNER_PATH (the built runner) is not set by the build"
#endif

namespace {

// The runner's standard output and error, once it has exited with status 0.
std::string runDemo(const std::string& args) {
    const CommandOutput run = runCommand(std::string(RUNNER_PATH) + " " + args);
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

TEST(RunnerDemo, PlaysThroughTheTitleAndTheDishSelectionIntoTheOmeletWithPictures) {
    TempFolder folder;
    const std::string out = folder.path() + "/demo";
    const std::string output = runDemo("--out " + out);
    EXPECT_NE(output.find("demo: tap play"), std::string::npos) << output;
    EXPECT_NE(output.find("] scene LevelSelect"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(out + "/scene01_Splash.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/title.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/scene02_LevelSelect.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/last.png"));
    EXPECT_EQ(output.find("FAILED"), std::string::npos) << output;
    for (const char* scene : {"Omelet_Level1", "Omelet_Level2", "Omelet_Level3", "Omelet_Level4", "Omelet_Level5",
                              "Certificate"})
        EXPECT_NE(output.find(std::string("] scene ") + scene), std::string::npos) << scene;
    EXPECT_NE(output.find("scene 'Certificate'"), std::string::npos);  // where the demo ends
    for (const char* picture : {"scene03_Omelet_Level1.png", "omelet_1_eggs.png", "omelet_1_whisked.png",
                                "omelet_2_pour.png", "omelet_2_plated.png", "scene05_Omelet_Level3.png",
                                "omelet_3_toppings.png", "omelet_4_table-ware.png", "omelet_5_eaten.png",
                                "omelet_photo.png", "writable/RenderedImage.jpg", "writable/GeneratedRenderTexture1.png"})
        EXPECT_TRUE(std::filesystem::exists(out + "/" + picture)) << picture;
}

// What one run of the demo left: its event log, with the name of the session's fresh writable
// folder taken out, and a hash of the pixels of every picture in its output.
struct DemoOutput {
    std::vector<std::string> eventLog;
    std::map<std::string, std::uint64_t> pictures;  // by path inside the output
};

std::uint64_t pixelHash(const engine::Image& image) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    auto add = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
    for (int side : {image.width, image.height})
        for (int shift = 0; shift < 32; shift += 8) add(static_cast<std::uint8_t>(side >> shift));
    for (std::uint8_t byte : image.rgba) add(byte);
    return hash;
}

DemoOutput playDemo(const TempFolder& folder, const std::string& name, int seed) {
    const std::string out = folder / name;
    runDemo("--seed " + std::to_string(seed) + " --out " + out);
    DemoOutput result;
    std::ifstream log(out + "/events.log");
    const std::string session = "/game-session-";
    for (std::string line; std::getline(log, line);) {
        const std::size_t at = line.find(session);
        if (at != std::string::npos) line.replace(at, session.size() + 6, "/<writable>");  // mkdtemp's six
        result.eventLog.push_back(line);
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".png" && extension != ".jpg") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(file), {}};
        engine::Image image;
        EXPECT_TRUE(engine::decodeImage(data, image)) << entry.path();
        result.pictures[std::filesystem::relative(entry.path(), out).string()] = pixelHash(image);
    }
    EXPECT_FALSE(result.eventLog.empty());
    EXPECT_FALSE(result.pictures.empty());
    return result;
}

TEST(RunnerDemo, RepeatsExactlyForASeedAndAnotherSeedChangesOnlyTheRandomChoices) {
    TempFolder folder;
    const DemoOutput first = playDemo(folder, "first", 1);
    const DemoOutput again = playDemo(folder, "again", 1);
    EXPECT_EQ(first.eventLog, again.eventLog);
    EXPECT_EQ(first.pictures, again.pictures);

    // The praise voices and the particle bursts are drawn from the seed; the timeline is not.
    // So the same events at the same moments, but a few effects (the voices) are other files,
    // and some pictures differ.
    const DemoOutput other = playDemo(folder, "other", 2);
    ASSERT_EQ(other.eventLog.size(), first.eventLog.size());
    const std::string effect = "] sound effect ";
    int otherEffects = 0;
    for (std::size_t i = 0; i < first.eventLog.size(); ++i) {
        const std::string& line = first.eventLog[i];
        const std::string& otherLine = other.eventLog[i];
        if (line == otherLine) continue;
        ++otherEffects;
        const std::size_t at = line.find(effect);
        ASSERT_NE(at, std::string::npos) << line << " | " << otherLine;
        EXPECT_EQ(otherLine.substr(0, at + effect.size()), line.substr(0, at + effect.size())) << otherLine;
    }
    EXPECT_GT(otherEffects, 0);
    int otherPictures = 0;
    for (const auto& [path, hash] : first.pictures) {
        const auto found = other.pictures.find(path);
        ASSERT_NE(found, other.pictures.end()) << path;
        otherPictures += found->second != hash;
    }
    EXPECT_GT(otherPictures, 0);
}

}  // namespace
