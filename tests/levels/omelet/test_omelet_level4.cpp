// Omelet step 4: plates, glasses and spoons change the table and the globals step 5 reads,
// each with a sparkle (and at most one praise voice per 2 s); two categories bring Next.
#include <gtest/gtest.h>

#include <string>

#include "app/game_state.h"
#include "engine/director.h"
#include "engine/particle_system.h"
#include "levels/frame/frame_test.h"
#include "levels/omelet/omelet_level4.h"

namespace {

// The tests drive the running step with taps and game time, then read back the globals, the
// pictures, the sparkle bursts and the played effects. A fixture opens the step past its start-up
// and turns a category and an item number into taps, while the helpers total the voices and bursts
// that followed. Sounds are counted from a mark taken with effectCount, so the mark must be taken
// before the action it measures and after any sound it should leave out.
constexpr const char* kPraiseVoices[] = {"awesome.mp3",    "fabuslous.mp3",  "fantastic.mp3",
                                         "have_so_much_funn.mp3", "impressive.mp3", "nicework.mp3",
                                         "perfect-04.mp3", "thank_kindly.mp3", "woderful.mp3"};

// Totals the plays of every listed file, so the result does not depend on which voice the step
// picked.
int praiseVoices(std::size_t from) {
    int count = 0;
    for (const char* voice : kPraiseVoices) count += played(from, voice);
    return count;
}

// Looks at direct children only, so the caller must pass the exact node that carries the burst.
int sparkles(const engine::Node* node) {
    int count = 0;
    for (const engine::NodePtr& child : node->getChildren()) {
        const auto* burst = dynamic_cast<const engine::ParticleSystem*>(child.get());
        // A child that is no particle system casts to null and adds 0, as does a burst from
        // another definition file.
        count += burst && burst->getDefinitionFile() == "successSparkle_small.plist";
    }
    return count;
}

class OmeletStep4Test : public FrameTest {
protected:
    Omelet_Level4* openStep() {
        auto* step = static_cast<Omelet_Level4*>(open("Omelet_Level4"));
        game().advance(0.5);  // past the start's second input switch
        return step;
    }
    // Items are numbered from 1, as in the globals and picture names, while the thumbs are indexed
    // from 0. The category is used as the index unchanged: choose(step, 3, 1) taps
    // itemThumbs[3][0].
    void choose(Omelet_Level4* step, int category, int item) {
        if (step->scroller.currentCategory != category)
            game().tap(step->scroller.categoryButtons[static_cast<std::size_t>(category)]);
        game().tap(step->scroller.itemThumbs[static_cast<std::size_t>(category)][static_cast<std::size_t>(item - 1)]);
    }
};

TEST_F(OmeletStep4Test, EachChoiceSetsItsGlobalChangesTheTableAndSparklesOnTheChangedPicture) {
    Omelet_Level4* step = openStep();
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(step->glass->isVisible());
    EXPECT_FALSE(step->spoon->isVisible());
    struct Row {
        int category;
        int item;
        const int* global;
        const char* picture;
    };
    const Row rows[] = {{1, 3, &gameState.SelectedPlate, "omalte_plate3.png"},
                        {2, 1, &gameState.SelectedGlass, "omalte_glass_1.png"},
                        {3, 3, &gameState.SelectedSpoon, "omalte_spoon3.png"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.picture);
        choose(step, row.category, row.item);
        EXPECT_EQ(*row.global, row.item);
        engine::Sprite* changed = row.category == 1 ? step->plate : row.category == 2 ? step->glass : step->spoon;
        EXPECT_EQ(changed->getPictureName(), row.picture);
        EXPECT_TRUE(changed->isVisible());
        // A plate's sparkle hangs on the omelet picture, not on the plate; the glass and the spoon
        // carry their own.
        engine::Node* burstParent = row.category == 1 ? step->omeletPicture : changed;
        game().frames(1);  // the burst comes with the next frame's actions
        ASSERT_EQ(sparkles(burstParent), 1);
        game().advance(2.1);
    }
    EXPECT_TRUE(step->plate->isVisible());
}

TEST_F(OmeletStep4Test, PicksWithinTwoSecondsSparkleEachButPraiseOnce) {
    Omelet_Level4* step = openStep();
    ASSERT_NE(step, nullptr);
    std::size_t mark = effectCount();
    choose(step, 1, 1);
    choose(step, 1, 3);
    choose(step, 1, 1);
    game().frames(2);
    EXPECT_EQ(played(mark, "particle.mp3"), 3);
    EXPECT_EQ(praiseVoices(mark), 1);
    // The bursts live side by side: a new pick neither replaces nor removes the earlier ones.
    EXPECT_EQ(sparkles(step->omeletPicture), 3);
    game().advance(2.0);
    mark = effectCount();
    choose(step, 1, 3);
    game().frames(2);
    EXPECT_EQ(praiseVoices(mark), 1);
}

TEST_F(OmeletStep4Test, TwoCategoriesRevealNextOnceWithoutAVoiceAndNextOpensStep5) {
    Omelet_Level4* step = openStep();
    ASSERT_NE(step, nullptr);
    choose(step, 1, 1);
    choose(step, 1, 3);  // the same category again counts once
    game().advance(1.0);
    EXPECT_FALSE(step->nextButton->isVisible());

    game().advance(1.5);  // no praise voice pending
    choose(step, 2, 3);
    EXPECT_EQ(step->background->getTag(), Omelet_Level4::kFinishedTag);
    EXPECT_TRUE(step->nextButton->isEnabled());
    game().advance(0.3);
    // Taken 0.3 s after the pick, so the pick's own sparkle sound is left out and the reveal,
    // between 0.3 and 0.6 s, falls inside the count.
    std::size_t mark = effectCount();
    game().advance(0.3);
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_EQ(played(mark, "particle.mp3"), 1);  // the firework
    game().advance(2.5);
    EXPECT_EQ(praiseVoices(mark), 0);

    mark = effectCount();
    choose(step, 3, 1);
    game().advance(1.0);
    // A second reveal would add a firework and make this 2.
    EXPECT_EQ(played(mark, "particle.mp3"), 1);  // the sparkle only

    game().tap(step->nextButton);
    ASSERT_TRUE(game().waitUntil([this] { return game().sceneName() == "Omelet_Level5"; }, 2.0));
    // The choices must outlive the scene change; the plate is 3 because the later of its two picks
    // wins.
    EXPECT_EQ(gameState.SelectedPlate, 3);
    EXPECT_EQ(gameState.SelectedGlass, 3);
    EXPECT_EQ(gameState.SelectedSpoon, 1);
}

TEST_F(OmeletStep4Test, TheStartSwitchesTheInputOnAgainThreeTenthsOfASecondIn) {
    // openStep would not do here, as it advances 0.5 s and so passes the moment under test.
    ASSERT_TRUE(game().go("onOmeletLevel4"));  // the new scene starts with this frame
    const double start = game().time();
    auto* step = static_cast<Omelet_Level4*>(runningStep());
    ASSERT_NE(step, nullptr);
    // With the input forced off, only the start's delayed switch can turn it on again.
    step->TouchStatus(false);
    ASSERT_TRUE(game().waitUntil([step] { return step->touchListener->isEnabled(); }, 1.0));
    EXPECT_NEAR(game().time() - start, 0.3, 0.05);
    EXPECT_TRUE(step->itemScroll->isEnabled() && step->menuBar->isEnabled());
    step->TouchStatus(false);
    game().advance(1.0);
    EXPECT_FALSE(step->touchListener->isEnabled());  // once only
}

}  // namespace
