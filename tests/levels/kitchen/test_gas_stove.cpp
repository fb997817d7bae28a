// The gas stove of the five cooking steps, one row each: where it stands, its flame, front
// and knob, the knob taps of both drives (own state: omelet step 2 and corn-flakes step 1;
// task numbers: bacon-and-ham steps 1 and 2 and fried-egg step 1), and the cooking timer of
// the two steps that have one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/screen_manager.h"
#include "app/step_registry.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "engine/particle_system.h"
#include "kitchen_test.h"
#include "levels/baconham/baconham_level1.h"
#include "levels/baconham/baconham_level2.h"
#include "levels/cornflakes/cornflakes_level1.h"
#include "levels/fryegg/fryegg_level1.h"
#include "levels/kitchen/cook_timer.h"
#include "levels/kitchen/gas_stove.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/omelet/omelet_level2.h"

namespace {

// What a step gives its stove: a hint hand, the task number, the hand-over and DelayTask
// calls, and a pan content for the timer.
struct StoveBench {
    // Makes the bench polymorphic, which dynamic_cast needs when the test goes from the bench
    // across to the LevelFrame of the same probe.
    virtual ~StoveBench() = default;
    kitchen::GasStove stove;
    kitchen::CookTimer timer;
    engine::Sprite* hand = nullptr;
    engine::Sprite* content = nullptr;
    engine::Sprite* front = nullptr;
    engine::Sprite* steam = nullptr;
    // Where the hand is sent once a tap by task number has lit the flame. It differs from the
    // hand's own place, so the move can be seen.
    engine::Vec2 nextHint{600, 500};
    // Handed to tapByTask(), which moves it on itself: the tests set it to onTask or offTask and
    // afterwards read afterOn or afterOff. The own-state drive does not use it.
    int taskNumber = 0;
    int toolEntries = 0;
    std::vector<int> delayTasks;
};

// The step with its kitchen replaced by a stove and the bench.
template <class Step>
class StoveProbe : public Step, public StoveBench {
public:
    // Both factories name StoveProbe as the type to create, so the scene holds the probe with its
    // overrides and not the plain step.
    static std::shared_ptr<engine::Scene> scene() { return LevelFrame::template createStepScene<StoveProbe>(); }
    static std::shared_ptr<StoveProbe> create() { return LevelFrame::template createStep<StoveProbe>(); }

    // Passes the first touch on as a point of the stove body, wherever it lands; whether it hits
    // the knob is for the stove to decide. The step's own row picks the drive, so each probe
    // exercises the drive its step really uses.
    void onTouchesBegan(const engine::Touches& touches) override {
        const engine::Vec2 at = kitchen::firstTouchIn(stove.stoveBody, touches);
        if (Step::kStove.drive == kitchen::KnobDrive::OwnState) {
            stove.tapOwnState(at, hand, [this] { ToolEntry(); });
        } else {
            stove.tapByTask(at, taskNumber, hand, nextHint, [this](int n) { DelayTask(n); });
        }
    }
    // Empty on purpose: the step's own handlers must not run here, because addSprites() below puts
    // up the stove and the bench in place of the step's kitchen.
    void onTouchesMoved(const engine::Touches&) override {}
    void onTouchesEnded(const engine::Touches&) override {}

protected:
    void addSprites() override {
        stove.build(*this, Step::kStove);
        // The steps with a set-up hand point that one; the others their own.
        hand = this->setUpHand ? this->setUpHand
                                 : kitchen::addPicture(*this, "Indication_Hand.png", "probeHand", {700, 600}, 1, 10);
        content = kitchen::addPicture(*this, "omalte_pan1.png", "content", {600, 400});
        front = kitchen::addPicture(*this, "omalte_pan_front.png", "front", {600, 400});
        steam = kitchen::addPicture(*this, "web_close.png", "steam", {600, 450});
        // Hidden at the start, so that steam seen during the cooking can only come from the timer.
        steam->setVisible(false);
    }
    // This and DelayTask() only record the call. The step's own reaction stays out, and the test
    // can check how often and with what number the stove called.
    void ToolEntry() override { ++toolEntries; }
    void DelayTask(int n) override { delayTasks.push_back(n); }
};

// Opens the probe the way the game opens a step. The food and level numbers are set before the
// scene is made, so that set-up finds the right step in the global state. The step is the scene's
// first child; null comes back if the scene, the child or either cast fails, and the caller
// asserts on it.
template <class Step>
StoveBench* openBench(driver::Session& game) {
    const StepDefinition* definition = step_registry::find(Step::kName);
    gameState.FoodIndex = definition->foodIndex;
    gameState.LevelNumber = definition->number;
    ScreenManager::goToScene(StoveProbe<Step>::scene());
    game.frames(1);
    engine::Scene* scene = engine::director().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    auto* step = dynamic_cast<LevelFrame*>(scene->getChildren().front().get());
    if (!step) return nullptr;
    step->started = true;  // no start hook: the bench plays the step's part
    dropRecipeNote(step);
    step->TouchStatus(true);
    return dynamic_cast<StoveBench*>(step);
}

// Each pair names the tick at which the content's picture changes; the picture then holds until
// the next pair. steam tells whether steam shows while the timer runs.
struct TimerExpectation {
    int lastTick;  // 0: the step has no timer
    std::vector<std::pair<int, const char*>> pictures;
    bool steam;
};

// One step's expectations. open is a plain function pointer, so that a table read at run time can
// choose between the instances of the openBench template. burning is null where no looping sound
// may start with the flame.
struct StoveCase {
    const char* name;
    StoveBench* (*open)(driver::Session&);
    bool centred;  // (shiftX + x·b, y·sy) rather than (x·sx, y·sy)
    engine::Vec2 at;
    bool byTask;
    int onTask, afterOn, offTask, afterOff;  // by task; offTask -1: the knob is never armed again
    const char* knobSound;
    const char* burning;
    TimerExpectation timer;
    const kitchen::CookTimerRow* timerRow;  // the step's, where it has a timer
};

class GasStoveTest : public FrameTest {
protected:
    // Width and height scale by different factors here, so a stove stretched with the width (1.25)
    // would be told apart from one scaled evenly (0.9375).
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = {1280, 720};  // scaleX 1.25, scaleY = baseScale 0.9375, shiftX 99.6875
        return options;
    }
};

TEST_F(GasStoveTest, EachStepsStoveStandsInPlaceAndItsKnobLightsAndPutsOutTheFlame) {
    // In the rows with byTask false the four task numbers are not used as tasks; only the sign of
    // offTask counts there. An empty timer entry leaves lastTick at 0, which skips the timer
    // section.
    const StoveCase cases[] = {
        {"Omelet_Level2", &openBench<Omelet_Level2>, false, {319, 211}, false, 0, 0, 0, 0, "handle_chair.mp3",
         "gas_burning.mp3",
         {20, {{5, "omalte_pan2.png"}, {10, "omalte_pan3.png"}, {15, "omalte_pan4.png"}, {20, "omalte_pan5.png"}}, true},
         &Omelet_Level2::kCookTimer},
        {"CornFlakes_Level1", &openBench<CornFlakes_Level1>, false, {319, 201}, false, 0, 0, -1, 0, "handle_chair.mp3",
         "gas_burning.mp3", {10, {{5, "chocolate_screen1_ani6.png"}, {10, "chocolate_screen1_ani7.png"}}, false},
         &CornFlakes_Level1::kCookTimer},
        {"BaconHam_Level1", &openBench<BaconHam_Level1>, true, {319, 197}, true, 0, 1, 4, 5, "handle_chair.mp3", nullptr,
         {}, nullptr},
        {"BaconHam_Level2", &openBench<BaconHam_Level2>, true, {319, 197}, true, 0, 1, 6, 7, "handle_chair.mp3", nullptr,
         {}, nullptr},
        {"FryEgg_Level1", &openBench<FryEgg_Level1>, true, {319, 197}, true, 1, 2, 13, 14, "playSound.mp3", nullptr, {}, nullptr},
    };
    // These factors are exact in binary, so positions can be compared without a tolerance. At x =
    // 319 both placement rules give the same x: 99.6875 + 319 * 0.9375 = 398.75 = 319 * 1.25.
    const float sx = 1.25f, sy = 0.9375f, b = 0.9375f, shiftX = (sx - b) * 319;

    for (const StoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoveBench* bench = c.open(game());
        ASSERT_NE(bench, nullptr);
        auto* step = dynamic_cast<LevelFrame*>(bench);
        kitchen::GasStove& stove = bench->stove;
        engine::AudioEngine& audio = engine::audio();
        // Clears loops left over from the case before, since the number of active loops is checked
        // below.
        audio.stopAllEffects();

        // --- the stove ---
        const engine::Vec2 place = c.centred ? engine::Vec2(shiftX + c.at.x * b, c.at.y * sy)
                                             : engine::Vec2(c.at.x * sx, c.at.y * sy);
        EXPECT_EQ(stove.stoveBody->getPosition(), place);
        EXPECT_FLOAT_EQ(stove.stoveBody->getScaleX(), b);
        EXPECT_EQ(stove.stoveBody->getParent(), step);
        EXPECT_EQ(stove.stoveBody->getLocalZOrder(), 0);
        ASSERT_EQ(stove.stoveBody->getChildrenCount(), 3u);
        EXPECT_EQ(stove.stoveBody->getChildren()[0].get(), stove.stoveFlame);  // flame, then front, then knob
        EXPECT_EQ(stove.stoveBody->getChildren()[2].get(), stove.knob);
        EXPECT_EQ(stove.stoveFlame->getPosition(), engine::Vec2(191, 119));
        EXPECT_EQ(stove.stoveFront->getPosition(), engine::Vec2(191, 119));
        EXPECT_EQ(stove.knob->getPosition(), engine::Vec2(189, 58));
        EXPECT_FALSE(stove.stoveFlame->isVisible());
        EXPECT_TRUE(stove.stoveFront->isVisible());
        EXPECT_EQ(stove.knob->getTag(), 9);
        EXPECT_FLOAT_EQ(stove.knob->getRotation(), -90);
        EXPECT_EQ(stove.knob->getOpacity(), 255);
        game().advance(0.1);  // the hidden flame flickers already
        EXPECT_EQ(stove.stoveFlame->getPictureName(), "egg_screen2__stove_3.png");
        if (c.byTask) {  // the set-up's hand, the one the step's hints point with
            ASSERT_NE(bench->hand, nullptr);
            EXPECT_EQ(bench->hand->getName(), "hintHand");
            EXPECT_EQ(bench->hand->getLocalZOrder(), 12);
        }

        // Both points are taken once and used for all later taps, which holds as long as the knob
        // turns about its own centre and the stove stays put.
        const engine::Vec2 knob = worldCentre(stove.knob);
        const engine::Vec2 beside = worldCentre(stove.stoveBody) + engine::Vec2(60, 60);  // on the stove, off the knob

        // --- not ready: the knob answers nothing (before it is armed, or at another task) ---
        bench->taskNumber = c.onTask + 1;
        std::size_t mark = effectCount();
        game().tapAt(knob);
        game().tapAt(beside);
        EXPECT_EQ(effectCount(), mark);
        EXPECT_FALSE(stove.stoveFlame->isVisible());
        EXPECT_EQ(bench->taskNumber, c.onTask + 1);

        // --- on: two taps in quick succession light it once ---
        if (c.byTask) {
            bench->taskNumber = c.onTask;
        } else {
            stove.arm();
            bench->hand->setVisible(true);
            // Gives the hand a running action that outlasts the tap, so that the count of 0
            // further down proves the tap stopped it.
            bench->hand->runAction(engine::delayTime(5));
        }
        game().tapAt(beside);  // off the knob: nothing
        EXPECT_FALSE(stove.stoveFlame->isVisible());
        mark = effectCount();
        game().tapAt(knob);
        // The second tap must find nothing to do: by task the number has already moved on, and
        // with own state the arming was used up by the first.
        game().tapAt(knob);
        EXPECT_EQ(played(mark, c.knobSound), 1);
        EXPECT_TRUE(stove.stoveFlame->isVisible());
        // isLit() is held to its answer only for the own-state drive; by task, the flame's
        // visibility and the task number are what is checked.
        EXPECT_TRUE(stove.isLit() || c.byTask);
        if (c.burning) {
            ASSERT_EQ(audio.activeLoops().size(), 1u);
            EXPECT_EQ(audio.activeLoops()[0].file, c.burning);
        } else {
            EXPECT_TRUE(audio.activeLoops().empty());
        }
        if (c.byTask) {
            EXPECT_EQ(bench->taskNumber, c.afterOn);
            EXPECT_TRUE(bench->hand->isVisible());  // pointed at the next thing
            EXPECT_FLOAT_EQ(bench->hand->getPositionX(), bench->nextHint.x);  // bobbing 10 around it
            EXPECT_NEAR(bench->hand->getPositionY(), bench->nextHint.y, 10);
            EXPECT_FLOAT_EQ(bench->hand->getRotation(), 180);
            EXPECT_EQ(bench->toolEntries, 0);
        } else {
            EXPECT_EQ(bench->toolEntries, 1);  // at once, while the knob still turns
            EXPECT_FALSE(bench->hand->isVisible());
            EXPECT_EQ(bench->hand->getNumberOfRunningActions(), 0);
            EXPECT_EQ(stove.knob->getTag(), 9);
        }
        game().advance(1.0);
        EXPECT_FLOAT_EQ(stove.knob->getRotation(), 90);

        // --- off ---
        if (!c.byTask && c.offTask < 0) {  // never armed again: the flame burns on
            game().tapAt(knob);
            EXPECT_TRUE(stove.stoveFlame->isVisible());
        } else {
            // A second loop beside any gas sound. It shows whether turning the stove off silences
            // everything (by task) or leaves other sounds alone (own state, where both loops
            // remain).
            audio.playEffect("fry.mp3", true);
            if (c.byTask) {
                bench->taskNumber = c.offTask;
            } else {
                stove.arm();
                bench->hand->setVisible(true);
                bench->hand->runAction(engine::delayTime(5));
            }
            const int stopsBefore = audio.stopAllCount();
            mark = effectCount();
            game().tapAt(knob);
            EXPECT_FALSE(stove.stoveFlame->isVisible());
            EXPECT_EQ(played(mark, c.knobSound), 1);
            if (c.byTask) {  // everything else falls silent first; Next's task a second later
                EXPECT_EQ(audio.stopAllCount(), stopsBefore + 1);
                EXPECT_TRUE(audio.activeLoops().empty());
                // The knob sound must be the last effect started: played before the general stop,
                // it would have been cut off with the rest.
                EXPECT_EQ(effectsSince(mark).back().file, c.knobSound);
                EXPECT_FALSE(bench->hand->isVisible());
                EXPECT_EQ(bench->taskNumber, c.afterOff);
                // Checks on both sides of the one second: nothing at 0.95 s, exactly one call with
                // 1 at 1.05 s.
                game().advance(0.95);
                EXPECT_TRUE(bench->delayTasks.empty());
                game().advance(0.1);
                EXPECT_EQ(bench->delayTasks, std::vector<int>{1});
            } else {  // the gas sound goes on; the hand stops where it is
                EXPECT_EQ(audio.stopAllCount(), stopsBefore);
                EXPECT_EQ(audio.activeLoops().size(), 2u);
                EXPECT_TRUE(bench->hand->isVisible());
                EXPECT_EQ(bench->hand->getNumberOfRunningActions(), 0);
                EXPECT_EQ(bench->toolEntries, 2);
                EXPECT_EQ(stove.knob->getOpacity(), 254);
                game().advance(1.0);
            }
            EXPECT_FLOAT_EQ(stove.knob->getRotation(), -90);
            game().tapAt(knob);  // and no more
            EXPECT_FALSE(stove.stoveFlame->isVisible());
            EXPECT_EQ(bench->toolEntries, c.byTask ? 0 : 2);
        }

        // --- the cooking timer ---
        ASSERT_EQ(c.timerRow != nullptr, c.timer.lastTick > 0);
        // Leaves the whole case, so checks meant for every stove have to stand above this line.
        if (c.timer.lastTick == 0) continue;
        int thenCalls = 0;
        // The callback holds a reference to thenCalls, a local of this pass. It has fired before
        // the pass ends, as the checks up to three seconds after the last tick make sure.
        bench->timer.start(*step, *c.timerRow, bench->content, bench->steam, bench->front, [&thenCalls] { ++thenCalls; });
        const double started = game().time();
        // Advances to a moment counted from the start of the timer, not by a fixed amount, so
        // small overshoots do not add up over the 20 ticks. The moments must be asked for in
        // rising order.
        auto at = [&](double seconds) { game().advance(seconds - (game().time() - started)); };
        std::string picture = "omalte_pan1.png";
        // Ticks come every half second and are checked 0.05 s before and after. Tick 5 is due at
        // 2.5 s: at 2.45 s the count is still 4, at 2.55 s it is 5 and the picture has changed.
        for (int tick = 1; tick <= c.timer.lastTick; ++tick) {
            at(0.5 * tick - 0.05);
            EXPECT_EQ(bench->timer.ticks, tick - 1);
            at(0.5 * tick + 0.05);
            EXPECT_EQ(bench->timer.ticks, tick);
            for (const auto& [when, file] : c.timer.pictures)
                if (when == tick) picture = file;
            EXPECT_EQ(bench->content->getPictureName(), picture) << "tick " << tick;
            // Steam shows from the first tick and is gone with the last: for omelet step 2 it is
            // visible at ticks 1 to 19 and hidden at 20.
            EXPECT_EQ(bench->steam->isVisible(), c.timer.steam && tick < c.timer.lastTick) << "tick " << tick;
        }
        EXPECT_FALSE(bench->timer.running());
        const double last = 0.5 * c.timer.lastTick;
        at(last + 0.25);
        // Collects the particle systems directly under the front picture, so the same search can
        // show that there is none yet and, a tenth of a second later, exactly one.
        auto burstsInFront = [bench] {
            std::vector<engine::ParticleSystem*> found;
            for (const engine::NodePtr& child : bench->front->getChildren())
                if (auto* burst = dynamic_cast<engine::ParticleSystem*>(child.get())) found.push_back(burst);
            return found;
        };
        EXPECT_TRUE(burstsInFront().empty());
        // The burst is due 0.3 s after the last tick. With 20 ticks the last falls at 10 s, so
        // there is none at 10.25 s and one at 10.35 s.
        at(last + 0.35);
        const std::vector<engine::ParticleSystem*> bursts = burstsInFront();
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0]->getDefinitionFile(), "successSparkle_small.plist");
        const engine::Size front = bench->front->getContentSize();
        EXPECT_EQ(bursts[0]->getPosition(), engine::Vec2(front.width / 2 + 100, front.height / 2));
        // The closing callback is due 1.1 s after the burst, 1.4 s after the last tick. With 20
        // ticks it has not come at 11.35 s and has come once at 11.45 s.
        at(last + 0.3 + 1.05);
        EXPECT_EQ(thenCalls, 0);
        at(last + 0.3 + 1.15);
        EXPECT_EQ(thenCalls, 1);
        // Well past the end: the ticks have stopped at the last one and the callback is not
        // repeated.
        at(last + 3);
        EXPECT_EQ(bench->timer.ticks, c.timer.lastTick);
        EXPECT_EQ(thenCalls, 1);
    }
}

}  // namespace
