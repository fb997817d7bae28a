// Bacon-and-ham step 3 played through the touch dispatch: the label drops, a drag eats the
// item under the finger where it is let go, the camera comes after exactly two, and its photo
// of the whole plate is what the photo screen shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "levels/baconham/baconham_level3.h"
#include "levels/baconham/baconham_test.h"

namespace {

class BaconHamStep3Test : public BaconHamTest {
protected:
    engine::Vec2 onPlate(BaconHam_Level3* step, engine::Vec2 node) const {
        return step->mealPlate->convertToWorldSpace(node);
    }
    // Picks at `from` (world), drags to `to` and lets go: the eaten item, or -1.
    int eat(BaconHam_Level3* step, engine::Vec2 from, engine::Vec2 to) {
        finger->down(from);
        const int held = step->heldItem;
        finger->slideTo(to, 5);
        finger->up();
        return held;
    }
};

TEST_P(BaconHamStep3Test, DraggedItemsAreEatenTwoRevealTheCameraWhosePhotoTheScreenShows) {
    auto* step = openStep<BaconHam_Level3>("BaconHam_Level3");
    ASSERT_NE(step, nullptr);
    const float b = baseScale();
    EXPECT_FALSE(inputOn(step));
    ASSERT_TRUE(waitForInput(step, 1.1));
    EXPECT_EQ(step->tapToEatLabel->getPosition(),
              engine::Vec2(step->mealPlate->getPositionX(), step->mealPlate->getPositionY() + 200 * b));

    // Where the three ham slices overlap, the highest index is held; it is eaten where let go.
    std::size_t mark = effectCount();
    const engine::Vec2 away = design(700, 600);
    EXPECT_EQ(eat(step, onPlate(step, {240, 120}), away), 5);
    EXPECT_EQ(played(mark, "tool_pick_up.mp3"), 3);
    EXPECT_FALSE(step->tapToEatLabel->isVisible());
    EXPECT_EQ(step->mealItems[5]->getTag(), 99);
    EXPECT_EQ(worldCentre(step->mealItems[5]), away);
    ASSERT_EQ(engine::audio().activeLoops().size(), 1u);
    EXPECT_EQ(engine::audio().activeLoops()[0].file, "eat_sound_effect.mp3");
    game().advance(1.8);
    EXPECT_FALSE(step->mealItems[5]->isVisible());
    EXPECT_EQ(step->mealItems[5]->getPictureName(), "bacon_ham_eat3.png");
    EXPECT_TRUE(engine::audio().activeLoops().empty());
    EXPECT_FALSE(step->nextButton->isEnabled());  // not after the first

    // Empty table and an eaten item pick nothing; a tap eats a strip in place: the camera.
    EXPECT_EQ(eat(step, design(980, 80), design(970, 90)), -1);
    EXPECT_EQ(eat(step, away, away), -1);
    game().tapAt(worldCentre(step->mealItems[0]));
    EXPECT_EQ(step->mealItems[0]->getTag(), 99);
    EXPECT_EQ(step->mealItems[0]->getPosition(), engine::Vec2(83, 132));
    ASSERT_TRUE(game().waitUntil([step] { return step->nextButton->isVisible(); }, 1.1));
    game().advance(0.1);
    // A third eaten item does not reveal it again.
    game().tapAt(worldCentre(step->mealItems[1]));
    EXPECT_EQ(step->nextButton->getNumberOfRunningActions(), 1);  // its pulse only

    // The camera: the photo of the whole plate, then the photo screen shows it.
    game().advance(2.0);
    game().tapAt(worldCentre(step->nextButton));
    ASSERT_TRUE(game().waitUntil([this] { return game().sceneName() == "Certificate"; }, 1.0));
    ASSERT_TRUE(game().fileExists("RenderedImage.jpg"));
    const auto* shown = dynamic_cast<const engine::Sprite*>(game().find("photoSprite"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getPictureName(), game().writableFile("RenderedImage.jpg"));
}

// The photo restores every item at its place (the ham 15 units right) while the screen keeps
// the eaten gaps.
TEST_P(BaconHamStep3Test, ThePhotoHoldsTheWholePlateTheScreenTheGaps) {
    auto* step = openStep<BaconHam_Level3>("BaconHam_Level3");
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(waitForInput(step, 1.1));
    game().tapAt(worldCentre(step->mealItems[0]));
    game().tapAt(worldCentre(step->mealItems[5]));  // over 3 and 4: the highest wins
    game().advance(2.5);
    step->GeneratingRenderTexture();
    EXPECT_FALSE(step->mealItems[0]->isVisible());
    EXPECT_FALSE(step->mealItems[5]->isVisible());
    EXPECT_TRUE(step->mealItems[3]->isVisible());
    EXPECT_EQ(step->mealItems[3]->getPosition(), engine::Vec2(237, 143));
    EXPECT_EQ(step->mealItems[5]->getPosition(), engine::Vec2(267, 103));
    EXPECT_EQ(step->mealItems[5]->getPictureName(), "bacon_ham_fry5.png");
    EXPECT_EQ(step->mealItems[0]->getPosition(), engine::Vec2(83, 132));
    EXPECT_TRUE(step->menuBar->isVisible());
    EXPECT_TRUE(game().fileExists("RenderedImage.jpg"));
}

INSTANTIATE_TEST_SUITE_P(Screens, BaconHamStep3Test, kitchenScreens(), screenName);

}  // namespace
