// Scripts of tests/tools/scripts/ played by the built runner, as a player or a CI job would.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <string>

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

Played play(const std::string& script, const std::string& outDir) {
    return runCommand(std::string(RUNNER_PATH) + " --script " + SOURCE_DIR + "/tests/tools/scripts/" + script +
                      " --out " + outDir);
}

TEST(RunnerScripts, AVideoOfferAndTheHostsRewardUnlockTheItem) {
    TempFolder folder;
    const Played played = play("video_offer_reward.txt", folder / "out");
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_EQ(played.output.find("FAILED"), std::string::npos) << played.output;
    // The reward is stored one frame after the host's call, and nothing else unlocks.
    EXPECT_NE(played.output.find("key V4VC_PlayVideo517=true"), std::string::npos) << played.output;
    EXPECT_EQ(played.output.find("key V4VC_PlayVideo515=true"), std::string::npos) << played.output;
}

}  // namespace
