// The menu bar and the back key answer in every juice step once its start is done, and
// leaving a step brings the music back to full volume however it was lowered.
#include <gtest/gtest.h>

#include "engine/audio_engine.h"
#include "levels/juice/juice_test.h"
#include "popups/ring_alert_extra.h"

namespace {

using JuiceInputTest = JuiceStepTest;

TEST_P(JuiceInputTest, TheMenuBarAndTheBackKeyAnswerInEveryStep) {
    for (const char* name : {"Juice_Level1", "Juice_Level2", "Juice_Level3"}) {
        SCOPED_TRACE(name);
        LevelFrame* step = openStep<LevelFrame>(name);
        ASSERT_NE(step, nullptr);
        game().advance(1.2);  // the step's own entrance
        ASSERT_TRUE(inputOn(step));
        step->onMenu(nullptr);
        EXPECT_TRUE(step->menuOpen);
        step->onMenu(nullptr);
        game().keyBack();
        EXPECT_EQ(quitPopups(step), 1);
        EXPECT_FALSE(inputOn(step));
    }
}

TEST_P(JuiceInputTest, LeavingAStepBringsTheMusicBackToFullVolume) {
    LevelFrame* step = openStep<LevelFrame>("Juice_Level3");
    ASSERT_NE(step, nullptr);
    step->DelaySound(7);  // drinking lowers the music
    EXPECT_EQ(engine::audio().musicVolume(), 0.4f);
    step->onHome(nullptr);
    game().advance(0.5);
    EXPECT_EQ(engine::audio().musicVolume(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, JuiceInputTest, kitchenScreens(), screenName);

}  // namespace
