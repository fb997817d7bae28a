// Particle bursts by number in every step, the firework pick, the praise-voice throttle, the
// recipe-tick gates, and the hint arrow's bob.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/screen_manager.h"
#include "engine/action.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "frame_test.h"
#include "levels/cornflakes/cornflakes_level2.h"
#include "levels/croissant/croissant_level1.h"
#include "levels/omelet/omelet_level1.h"

namespace {

// Matching is by exact file name, so a praise clip requested under a name outside this set is not
// counted as a voice.
const std::set<std::string> kVoices{"awesome.mp3",    "fabuslous.mp3",  "fantastic.mp3",
                                    "have_so_much_funn.mp3", "impressive.mp3", "nicework.mp3",
                                    "perfect-04.mp3", "thank_kindly.mp3", "woderful.mp3"};

// Looks at direct children only. The pointers are borrowed from the parent and hold only while it
// keeps the bursts. Callers take the last entry as the newest, so the children must stay in the
// order they were added.
std::vector<engine::ParticleSystem*> burstsIn(engine::Node* parent) {
    std::vector<engine::ParticleSystem*> bursts;
    for (const engine::NodePtr& child : parent->getChildren())
        if (auto* burst = dynamic_cast<engine::ParticleSystem*>(child.get())) bursts.push_back(burst);
    return bursts;
}

// What DelayParticle(kind) does, for kinds 1 to 6, written "kind:what", where what lists the
// definition (fW_%d for any firework), +sound (the burst sound first), +voice, +reveal
// (the Next button enabled and shown), and the burst's extras.
std::string burstsOf(LevelFrame* step, engine::Node* parent) {
    std::string out;
    for (int kind = 1; kind <= 6; ++kind) {
        // Hiding and disabling the button before each kind makes +reveal the work of this call;
        // otherwise the reveal of kind 2 would still show for kinds 3 to 6.
        step->nextButton->setEnabled(false);
        step->nextButton->setVisible(false);
        step->background->stopAllActions();
        // Bursts of earlier kinds may still hang on the parent, and the sound log keeps growing,
        // so both are measured from here to see what this one call adds.
        const std::size_t before = burstsIn(parent).size();
        const std::size_t mark = effectCount();
        step->DelayParticle(kind, parent, {10, 20});
        std::string what;
        const std::vector<engine::ParticleSystem*> bursts = burstsIn(parent);
        // A kind that adds no burst skips this block, but its sounds and the reveal are still
        // recorded below.
        if (bursts.size() > before) {
            engine::ParticleSystem* burst = bursts.back();
            std::string file = burst->getDefinitionFile();
            // The firework number is random, so fW_3.plist is folded into fW_%d to give a string
            // that can be compared. The cut below finds no .plist in that and keeps it whole.
            if (file.rfind("fW_", 0) == 0) file = "fW_%d";
            what += file.substr(0, file.find(".plist"));
            // This and the extras below are written only when they differ from the plain case, so
            // a row without them also asserts the default position, order, tag, scale and
            // rotation.
            if (burst->getPosition() != engine::Vec2(10, 20)) what += " misplaced";
            if (burst->getGlobalZOrder() == 1) what += " raised";
            if (burst->getTag() != engine::kNoTag) what += " tag" + std::to_string(burst->getTag());
            if (burst->getLocalZOrder() != 0) what += " z" + std::to_string(burst->getLocalZOrder());
            char scale[32];
            // %g drops trailing zeros, so 0.6 prints as 0.6, where std::to_string would give
            // 0.600000 and miss the table text.
            std::snprintf(scale, sizeof scale, " scale%g,%g", burst->getScaleX(), burst->getScaleY());
            if (burst->getScaleX() != 1 || burst->getScaleY() != 1) what += scale;
            if (burst->getRotation() != 0) what += " rot" + std::to_string(static_cast<int>(burst->getRotation()));
        }
        const auto requests = effectsSince(mark);
        // Only the first request is looked at: a burst sound requested after a voice would not
        // earn +sound, which fixes the order of the two.
        if (!requests.empty() && requests.front().file == "particle.mp3") what += "+sound";
        // Each voice request adds its own mark, so two voices from one call give +voice+voice and
        // fail the comparison.
        for (const auto& request : requests)
            if (kVoices.count(request.file)) what += "+voice";
        if (step->nextButton->isVisible() && step->nextButton->isEnabled()) what += "+reveal";
        // Kinds with no effect are left out, so the result for a step without kinds 3 to 6 ends
        // after kind 2.
        if (!what.empty()) out += (out.empty() ? "" : "; ") + std::to_string(kind) + ":" + what;
    }
    return out;
}

// Each step's six kinds are compared as one whole string, so an effect too many fails just as a
// missing one does.
TEST_F(FrameTest, ParticleBurstsOfEveryStep) {
        // A plain char pointer, so rows that join it to more text wrap it in std::string first.
        const char* sparkleVoice = "1:successSparkle_small+sound+voice";
    struct Row {
        std::string step;
        std::string bursts;
    };
    const std::string revealFirework = "2:fW_%d+sound+reveal";
    const std::string revealSparkle = "2:successSparkle_small+sound+reveal";
    const std::string firework = "2:fW_%d+sound";
    const std::vector<Row> rows{
        {"Omelet_Level1", std::string(sparkleVoice) + "; " + revealFirework},
        {"Omelet_Level2", std::string(sparkleVoice) + "; " + revealFirework},
        {"Omelet_Level3", revealFirework},
        {"Omelet_Level4", std::string(sparkleVoice) + "; " + revealFirework},
        {"Omelet_Level5", revealFirework},
        {"BaconHam_Level1", "1:successParticles+sound; " + firework + "; 5:fry_oil tag1 z2 scale0.6,0.6"},
        {"BaconHam_Level2", "1:successParticles raised+sound; " + firework + "; 5:fry_oil tag1 z2 scale0.6,0.6"},
        {"BaconHam_Level3", firework},
        {"CornFlakes_Level1", std::string(sparkleVoice) + "; " + revealFirework},
        {"CornFlakes_Level2", std::string(sparkleVoice) + "; " + revealFirework},
        {"FryEgg_Level1", "1:successParticles+sound; " + firework + "; 4:kouqi tag1"},
        {"FryEgg_Level2", revealFirework},
        {"Juice_Level1", firework},
        {"Juice_Level2", "1:successParticles+sound+voice; " + firework + "; 5:waterjug scale1,1.4 rot-50"},
        {"Juice_Level3", "1:successParticles+sound+voice; " + firework},
        {"Croissant_Level1", "1:successSparkle_small+sound+voice; " + revealFirework},
        {"Croissant_Level2", "1:successSparkle_small raised+sound+voice; " + revealFirework},
        {"Croissant_Level3", "1:successSparkle_small raised+sound+voice; " + revealFirework},
        {"Croissant_Level4", "1:success+sound+voice; " + revealSparkle},
        {"Croissant_Level5", "1:success+sound+voice; " + revealSparkle},
        {"Egg_Muffin_1", "1:successSparkle_small+sound+voice; " + revealFirework},
        {"Egg_Muffin_2", "1:success+sound+voice; " + revealSparkle + "; 5:onion1 rot50"},
        {"Egg_Muffin_3", "1:success+sound+voice; " + revealSparkle},
        {"Egg_Muffin_4", "1:success+sound+voice; " + revealSparkle},
        {"Egg_Muffin_5", firework},
    };
    // Compares counts, not names: a newly registered step fails here until it gets a row.
    ASSERT_EQ(rows.size(), step_registry::allSteps().size());
    for (const Row& row : rows) {
        LevelFrame* step = open(row.step);
        ASSERT_NE(step, nullptr);
        // A fresh, empty parent at the default place keeps the step's own children out of the
        // burst count.
        auto parent = engine::Node::create();
        step->addChild(parent);
        EXPECT_EQ(burstsOf(step, parent.get()), row.bursts) << step->getName();
    }
}

// The parent argument decides where the burst hangs, while the reveal acts on the step's Next
// button even when the burst goes to the background.
TEST_F(FrameTest, TheRevealComesWhateverParentTheBurstGoesTo) {
    LevelFrame* step = open("CornFlakes_Level1");
    ASSERT_NE(step, nullptr);
    step->DelayParticle(2, step->background, {5, 5});
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_TRUE(step->nextButton->isEnabled());
    ASSERT_EQ(burstsIn(step->background).size(), 1u);
    EXPECT_TRUE(burstsIn(step->nextButton).empty());
}

TEST_F(FrameTest, FireworksArePickedByTheSeededRandomSource) {
    LevelFrame* step = open("Omelet_Level1");
    ASSERT_NE(step, nullptr);
    const engine::Size size = step->nextButton->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    // A copy of the generator, taken after the step has opened, so it predicts the coming picks
    // without using up numbers from the shared one. It stays in step only while each kind 2 call
    // draws exactly one number.
    engine::Random expected = engine::random();
    std::set<unsigned> seen;
    for (int i = 0; i < 40; ++i) {
        step->DelayParticle(2, step->nextButton, centre);
        // The remainder gives 0 to 4: a draw of 13 gives 3 and so fW_3.plist.
        const unsigned pick = expected.next() % 5;
        seen.insert(pick);
        const auto bursts = burstsIn(step->nextButton);
        ASSERT_FALSE(bursts.empty());
        EXPECT_EQ(bursts.back()->getDefinitionFile(), "fW_" + std::to_string(pick) + ".plist");
        EXPECT_EQ(bursts.back()->getPosition(), centre);
    }
    EXPECT_EQ(seen.size(), 5u);  // all five definitions take part
}

// The bursts come at 0, 1.0 and 2.1 seconds. The second is drawn but silent, which shows that the
// throttle holds back the voice and not the particles.
TEST_F(FrameTest, OmeletStep4GivesAtMostOnePraiseVoicePerTwoSeconds) {
    LevelFrame* step = open("Omelet_Level4");
    ASSERT_NE(step, nullptr);
    auto voices = [](std::size_t mark) {
        int count = 0;
        for (const auto& request : effectsSince(mark)) count += kVoices.count(request.file) ? 1 : 0;
        return count;
    };
    // The mark is taken once, so the later counts are running totals: 1 after two bursts, 2 after
    // three.
    const std::size_t mark = effectCount();
    step->DelayParticle(1, step, {100, 100});
    game().advance(1.0);
    step->DelayParticle(1, step, {200, 100});
    EXPECT_EQ(burstsIn(step).size(), 2u);
    EXPECT_EQ(voices(mark), 1);
    // This brings the time since the first voice to 2.1 seconds, but only 1.1 since the silent
    // burst. The third voice therefore proves that a silent burst does not restart the wait.
    game().advance(1.1);
    step->DelayParticle(1, step, {300, 100});
    EXPECT_EQ(voices(mark), 2);
}

// A step whose recipe-tick and tool-entry hooks count their calls.
template <class Step>
class Probe : public Step {
public:
    // Both factories name Probe as the type to build, so that the running step is the one with the
    // counting hook.
    static std::shared_ptr<engine::Scene> scene() { return LevelFrame::template createStepScene<Probe>(); }
    static std::shared_ptr<Probe> create() { return LevelFrame::template createStep<Probe>(); }
    int boardActions = 0;

protected:
    // Replaces the step's own hook, so calls are counted and the recipe itself is not ticked.
    void BoardAction() override { ++boardActions; }
};

// The probe is not what the registry opens, so its scene is started directly and the game state is
// filled in by hand. Returns null when the scene's first child is not the probe; otherwise the
// scene owns the step.
template <class Step>
Probe<Step>* runProbe(driver::Session& game) {
    const StepDefinition* definition = step_registry::find(Step::kName);  // as the step's opener would leave them
    gameState.FoodIndex = definition->foodIndex;
    gameState.LevelNumber = definition->number;
    ScreenManager::goToScene(Probe<Step>::scene());
    // The new scene becomes the running one during a frame, so it can't be fetched before this.
    game.frames(1);
    engine::Scene* scene = engine::director().getRunningScene();
    return scene && !scene->getChildren().empty() ? dynamic_cast<Probe<Step>*>(scene->getChildren().front().get())
                                                  : nullptr;
}

TEST_F(FrameTest, TheSuccessBurstTicksTheRecipeOnlyWhileTheTaskCounterPassesTheStepsTest) {
    struct Gate {
        int toolPhase;
        bool ticks;
    };
    // The probes are different types, hence the generic parameter. A failed ASSERT leaves just
    // this lambda, so the remaining steps are still checked.
    auto check = [&](auto* step, const std::vector<Gate>& gates) {
        ASSERT_NE(step, nullptr);
        for (const Gate& gate : gates) {
            step->toolPhase = gate.toolPhase;
            // The counter is not reset between gates, so each call is judged by the difference it
            // makes.
            const int before = step->boardActions;
            step->DelayParticle(1, step, {0, 0});
            EXPECT_EQ(step->boardActions - before, gate.ticks ? 1 : 0) << step->getName() << " at " << gate.toolPhase;
        }
    };
    // The phases sit on both sides of each step's limit: Omelet_Level1 still ticks at 3 but not at
    // 4, and CornFlakes_Level2 ticks at 2 but at neither neighbour.
    check(runProbe<Omelet_Level1>(game()), {{1, true}, {3, true}, {4, false}});
    check(runProbe<CornFlakes_Level2>(game()), {{1, false}, {2, true}, {3, false}});
    check(runProbe<Croissant_Level1>(game()), {{6, true}, {7, false}});
}

// --- hint arrow ---------------------------------------------------------------------------

struct ArrowScreen {
    float width, height;
};

// Runs the same test at each screen size, so a bob that grew with the screen would miss the fixed
// ten units.
class HintArrowTest : public FrameTest, public ::testing::WithParamInterface<ArrowScreen> {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = {GetParam().width, GetParam().height};
        return options;
    }
};

TEST_P(HintArrowTest, TheHandBobsTenUnitsAroundThePointForEver) {
    LevelFrame* step = open("Croissant_Level1");
    ASSERT_NE(step, nullptr);
    auto hand = engine::Sprite::create("Indication_Hand.png");
    ASSERT_NE(hand, nullptr);
    hand->setVisible(false);
    step->addChild(hand);
    hand->runAction(engine::moveTo(5.0f, {900, 900}));  // a dish motion, ended by the arrow

    const engine::Vec2 first(300, 200);
    step->ArrowMove(hand.get(), {50, 50}, 210, 2);
    step->ArrowMove(hand.get(), first, 210, 2);  // a second call leaves one bob, around this point
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), first);
    EXPECT_FLOAT_EQ(hand->getRotation(), 210);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1);

    // Both start beyond any real position, so the first sampled frame replaces them.
    float low = 1e9f, high = -1e9f;
    for (int frame = 0; frame < 180; ++frame) {
        game().frames(1);
        // The dish motion started above heads for 900, so if it were still running, x would drift
        // away from 300.
        EXPECT_FLOAT_EQ(hand->getPositionX(), first.x);
        low = std::min(low, hand->getPositionY());
        high = std::max(high, hand->getPositionY());
    }
    // With the point at y 200 the hand must reach 190 and 210. The tight tolerance means some
    // sampled frame has to land almost exactly on each turning point.
    EXPECT_NEAR(low, first.y - 10, 1e-3f);
    EXPECT_NEAR(high, first.y + 10, 1e-3f);

    step->ArrowMove(hand.get(), {400, 300}, 0, 1);  // any other kind: placed and still
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0);
    game().advance(0.5);
    EXPECT_EQ(hand->getPosition(), engine::Vec2(400, 300));
    EXPECT_FLOAT_EQ(hand->getRotation(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, HintArrowTest, ::testing::Values(ArrowScreen{1024, 768}, ArrowScreen{2048, 1536}),
                         [](const ::testing::TestParamInfo<ArrowScreen>& each) {
                             // Test names may hold only letters, digits and underscores. The cast
                             // removes the decimal point a float would bring, giving 1024x768.
                             return std::to_string(static_cast<int>(each.param.width)) + "x" +
                                    std::to_string(static_cast<int>(each.param.height));
                         });

}  // namespace
