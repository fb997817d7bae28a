// The runner's default demo: from the launch through the title screen to the dish selection.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "temp_folder.h"

#ifndef RUNNER_PATH
#error "RUNNER_PATH (the built runner) is not set by the build"
#endif

namespace {

TEST(RunnerDemo, PlaysThroughTheTitleToTheDishSelectionWithAPictureOfEach) {
    TempFolder folder;
    const std::string out = folder.path() + "/demo";
    const std::string command = std::string(RUNNER_PATH) + " --out " + out + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("demo: tap play"), std::string::npos) << output;
    EXPECT_NE(output.find("scene 'LevelSelect'"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(out + "/scene1_Splash.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/scene2_LevelSelect.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/last.png"));
}

}  // namespace
