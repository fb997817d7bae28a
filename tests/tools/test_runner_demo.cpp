// The runner's default demo: from the launch through the title screen to the dish selection,
// then the omelet's five steps up to the photo screen, with the dish photo in the output.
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

TEST(RunnerDemo, PlaysThroughTheTitleAndTheDishSelectionIntoTheOmeletWithPictures) {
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
    EXPECT_NE(output.find("] scene LevelSelect"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(out + "/scene1_Splash.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/scene2_LevelSelect.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/last.png"));
    EXPECT_EQ(output.find("FAILED"), std::string::npos) << output;
    for (const char* scene : {"Omelet_Level1", "Omelet_Level2", "Omelet_Level3", "Omelet_Level4", "Omelet_Level5",
                              "Certificate"})
        EXPECT_NE(output.find(std::string("] scene ") + scene), std::string::npos) << scene;
    EXPECT_NE(output.find("scene 'Certificate'"), std::string::npos);  // where the demo ends
    for (const char* picture : {"scene3_Omelet_Level1.png", "omelet1_eggs.png", "omelet1_next.png", "omelet2_pour.png",
                                "omelet2_next.png", "scene5_Omelet_Level3.png", "omelet3_toppings.png",
                                "omelet4_table-ware.png", "omelet5_eaten.png", "omelet_photo_screen.png",
                                "writable/RenderedImage.jpg", "writable/GeneratedRenderTexture1.png"})
        EXPECT_TRUE(std::filesystem::exists(out + "/" + picture)) << picture;
}

}  // namespace
