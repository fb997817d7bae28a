// Every step played on its happy path with the quit popup opened at each line: right after
// each touch and each time the input comes back on. Whatever the step had scheduled falls due
// under the popup, and still nothing answers a touch on the step's next target, nor a second
// back key; once the popup is closed the step plays on with that same touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "frame_test.h"
#include "popups/ring_alert_extra.h"
#include "tools/driver/baconham_play.h"
#include "tools/driver/cornflakes_play.h"
#include "tools/driver/croissant_play.h"
#include "tools/driver/eggmuffin_play.h"
#include "tools/driver/fryegg_play.h"
#include "tools/driver/juice_play.h"
#include "tools/runner/dish_demos.h"
#include "tools/runner/event_watch.h"
#include "tools/runner/player.h"

namespace {

using StepPlay = std::function<bool(driver::Session&, std::string& failure)>;

struct PlayedStep {
    const char* step;
    StepPlay play;  // from the step running to the next scene
};

// The omelet steps are played by the omelet's demo script, one step's lines at a time.
StepPlay omeletStep(int number) {
    return [number](driver::Session& session, std::string& failure) {
        const runner::DishDemo* demo = runner::findDishDemo("omelet");
        std::vector<runner::Command> script;
        std::vector<std::string> errors;
        if (!demo || !runner::loadDishScript(*demo, script, errors)) {
            failure = "no omelet script";
            return false;
        }
        const std::string start = "wait until scene Omelet_Level" + std::to_string(number);
        const std::string after = "wait until scene ";
        std::vector<runner::Command> lines;
        bool inStep = false;
        for (const runner::Command& command : script) {
            if (command.text.rfind(after, 0) == 0) inStep = command.text.rfind(start, 0) == 0;
            if (inStep) lines.push_back(command);
        }
        runner::EventWatch events;
        std::ostringstream out;
        runner::PlayerOptions options;
        options.shots = false;
        runner::Player player(session, events, out, options);
        const bool played = player.play(lines) && player.failures() == 0;
        if (!played) failure = out.str();
        return played;
    };
}

template <bool (*Play)(driver::Session&, std::string&, const std::function<void(const std::string&)>&)>
StepPlay played() {
    return [](driver::Session& session, std::string& failure) { return Play(session, failure, {}); };
}

const std::vector<PlayedStep>& playedSteps() {
    namespace d = driver;
    static const std::vector<PlayedStep> steps{
        {"Omelet_Level1", omeletStep(1)},
        {"Omelet_Level2", omeletStep(2)},
        {"Omelet_Level3", omeletStep(3)},
        {"Omelet_Level4", omeletStep(4)},
        {"Omelet_Level5", omeletStep(5)},
        {"BaconHam_Level1", played<d::baconham_play::playStep1>()},
        {"BaconHam_Level2", played<d::baconham_play::playStep2>()},
        {"BaconHam_Level3", played<d::baconham_play::playStep3>()},
        {"CornFlakes_Level1", played<d::cornflakes_play::playStep1>()},
        {"CornFlakes_Level2", played<d::cornflakes_play::playStep2>()},
        {"FryEgg_Level1", [](d::Session& s, std::string& f) { return d::fryegg_play::playStep1(s, f); }},
        {"FryEgg_Level2", played<d::fryegg_play::playStep2>()},
        {"Juice_Level1", [](d::Session& s, std::string& f) { return d::juice_play::playStep1(s, f); }},
        {"Juice_Level2", played<d::juice_play::playStep2>()},
        {"Juice_Level3", [](d::Session& s, std::string& f) { return d::juice_play::playStep3(s, f); }},
        {"Croissant_Level1", played<d::croissant_play::playStep1>()},
        {"Croissant_Level2", played<d::croissant_play::playStep2>()},
        {"Croissant_Level3", played<d::croissant_play::playStep3>()},
        {"Croissant_Level4", played<d::croissant_play::playStep4>()},
        {"Croissant_Level5", played<d::croissant_play::playStep5>()},
        {"Egg_Muffin_1", played<d::eggmuffin_play::playStep1>()},
        {"Egg_Muffin_2", played<d::eggmuffin_play::playStep2>()},
        {"Egg_Muffin_3", played<d::eggmuffin_play::playStep3>()},
        {"Egg_Muffin_4", played<d::eggmuffin_play::playStep4>()},
        {"Egg_Muffin_5", played<d::eggmuffin_play::playStep5>()},
    };
    return steps;
}

// Long enough for what a step schedules after a touch or a switch-on (a hint 0.3 s later, a
// Next reveal a second later).
constexpr double kUnderPopup = 2.0;

bool inputOn(const LevelFrame* step) { return step->touchListener->isEnabled() && step->menuBar->isEnabled(); }

// The fingers on the screen, as the dispatch keeps them, looked at once a frame.
struct FingerWatch {
    std::vector<engine::Touch*> down;
    bool lifted = false;  // the last finger came up since the last look

    // The touches that began since the last look.
    std::vector<engine::Touch*> look() {
        std::vector<engine::Touch*> now, began;
        for (int id = 0; id < driver::Session::kFingers; ++id)
            if (engine::Touch* touch = engine::director().eventDispatcher().activeTouch(id)) now.push_back(touch);
        for (engine::Touch* touch : now)
            if (std::find(down.begin(), down.end(), touch) == down.end()) began.push_back(touch);
        lifted = now.empty() && !down.empty();
        down = now;
        return began;
    }
};

class StepPopupTest : public FrameTest, public ::testing::WithParamInterface<PlayedStep> {
protected:
    // Plays the step; `eachFrame` runs after each of the play's frames while the step runs.
    bool playWatching(const std::function<void(LevelFrame*)>& eachFrame, std::string& failure) {
        const std::string name = GetParam().step;
        if (!open(name)) return false;
        game().setFrameObserver([this, &name, &eachFrame] {
            if (probing_ || game().sceneName() != name || engine::director().isTransitioning()) return;
            if (LevelFrame* step = runningStep()) eachFrame(step);
        });
        const bool played = GetParam().play(game(), failure);
        game().setFrameObserver({});
        return played;
    }

    // Where each touch of the step's happy path began, in order.
    std::vector<engine::Vec2> touchesOfThePlay() {
        std::vector<engine::Vec2> starts;
        FingerWatch fingers;
        std::string failure;
        const bool played = playWatching([&](LevelFrame*) {
            for (const engine::Touch* touch : fingers.look()) starts.push_back(touch->getStartLocation());
        }, failure);
        EXPECT_TRUE(played) << failure;
        return starts;
    }

    bool onQuitButton(engine::Vec2 world) {
        for (const char* name : {"quitCloseButton", "quitLeaveButton", "quitRateButton"}) {
            const engine::Node* button = game().find(name);
            if (!button || !button->getParent()) continue;
            const engine::Vec2 inPanel = button->getParent()->convertToNodeSpace(world);
            if (button->getBoundingBox().containsPoint(inPanel)) return true;
        }
        return false;
    }

    // The quit popup over the step at this line, the step's next touch under it, a second back
    // key; then the popup closed and the input back.
    void probe(LevelFrame* step, engine::Vec2 nextTouch) {
        probing_ = true;
        ++probes_;
        std::ostringstream where;
        where << GetParam().step << " at " << game().time() << " s, line " << probes_;
        SCOPED_TRACE(where.str());
        game().keyBack();
        EXPECT_EQ(quitPopups(step), 1);
        game().advance(kUnderPopup);
        EXPECT_FALSE(inputOn(step));
        const std::size_t sounds = effectCount();
        const std::size_t files = game().writtenFiles().size();
        if (!onQuitButton(nextTouch)) game().tapAt(nextTouch);
        EXPECT_EQ(effectCount(), sounds) << "a touch at " << nextTouch.x << "," << nextTouch.y << " answered";
        EXPECT_EQ(game().writtenFiles().size(), files);
        EXPECT_EQ(game().sceneName(), GetParam().step);
        game().keyBack();
        EXPECT_EQ(quitPopups(step), 1);
        game().tap(game().find("quitCloseButton"));
        EXPECT_TRUE(game().waitUntil([step] { return quitPopups(step) == 0 && inputOn(step); }, 10.0));
        probing_ = false;
    }

    bool probing_ = false;
    int probes_ = 0;
};

TEST_P(StepPopupTest, UnderTheQuitPopupNothingAnswersAndTheStepPlaysOnOnceItCloses) {
    const std::vector<engine::Vec2> touches = touchesOfThePlay();
    ASSERT_FALSE(touches.empty());
    TearDown();  // a fresh game for the same play with the popups
    SetUp();

    std::size_t touchesSeen = 0;
    FingerWatch fingers;
    bool wasOn = false;
    std::string failure;
    const bool played = playWatching([&](LevelFrame* step) {
        touchesSeen += fingers.look().size();
        const bool on = inputOn(step);
        const bool cameOn = on && !wasOn;
        wasOn = on;
        // A line: a finger lifted, or the input came back on, with no finger down.
        if (!fingers.down.empty() || !on || !(fingers.lifted || cameOn) || touchesSeen >= touches.size()) return;
        if (RingAlertExtra::openOn(step)) return;
        probe(step, touches[touchesSeen]);
        wasOn = inputOn(step);
    }, failure);
    EXPECT_TRUE(played) << failure;
    EXPECT_GT(probes_, 0);
}

INSTANTIATE_TEST_SUITE_P(EverySteps, StepPopupTest, ::testing::ValuesIn(playedSteps()),
                         [](const ::testing::TestParamInfo<PlayedStep>& info) { return std::string(info.param.step); });

}  // namespace
