// Egg-muffin step 2 played through the touch dispatch: the played key at set-up; three plate
// pours during the drag (a plate let go elsewhere flies back in 0.3 s), each fading in eight
// pieces and ticking 2, 5, 4; the stirring with its gates: the first qualifying move of a stroke
// only arms it, the pieces step round the seven-point ring, the pictures change at stages 1 to
// 3 no more than once per 3 s, a release keeps the stage, the end at stage 4; the Next press.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "engine/key_value_store.h"
#include "levels/eggmuffin/egg_muffin_2.h"
#include "levels/eggmuffin/eggmuffin_test.h"

namespace {

class EggMuffinStep2Test : public EggMuffinStepTest {
protected:
    Egg_Muffin_2* openStep2() { return openStep<Egg_Muffin_2>("Egg_Muffin_2"); }

    // Stirs over the bowl, a move a frame, until `done` holds; the seconds it took.
    double stirUntil(Egg_Muffin_2* step, const std::function<bool()>& done, double timeout = 5.0) {
        const double from = game().time();
        const engine::Vec2 middle = worldCentre(step->handOver.dropTarget);
        for (int frame = 0; frame < timeout * 60 && !done(); ++frame)
            finger->moveTo(middle + engine::Vec2(frame % 2 ? 4.0f : -4.0f, 0));
        EXPECT_TRUE(done());
        return game().time() - from;
    }
};

TEST_P(EggMuffinStep2Test, ThreePlatesPourTheirPiecesThenTheGatedStirringEndsAtStageFour) {
    Egg_Muffin_2* step = openStep2();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(engine::store().getBool("isEggMuffinsPlayed"));
    EXPECT_TRUE(step->chiliPile->isVisible());
    EXPECT_FALSE(step->cucumberPile->isVisible());

    // A plate let go away from the pour zone flies back in 0.3 s and is offered again.
    ASSERT_TRUE(waitForTask(step, 1, step->plate, 9.0));
    EXPECT_EQ(step->plate->getPosition(), design(725, 215));
    finger->down(worldCentre(step->plate));
    finger->slideTo(finger->at() + engine::Vec2(60, 60), 5);
    finger->up();
    EXPECT_FALSE(inputOn(step));
    game().advance(0.3);
    EXPECT_EQ(step->plate->getPosition(), design(725, 215));
    ASSERT_TRUE(waitForTask(step, 1, step->plate, 0.5));

    const int tickOf[] = {2, 5, 4};
    for (int task = 1; task <= 3; ++task) {
        SCOPED_TRACE("vegetable " + std::to_string(task));
        ASSERT_TRUE(waitForTask(step, task, step->plate, 9.0));
        finger->down(worldCentre(step->plate));
        ASSERT_TRUE(carryTo(step, step->pourTarget));  // pours during the drag
        const double poured = game().time();
        EXPECT_EQ(step->plate->getTag(), 9);
        finger->up();
        game().advance(3.1);
        for (const engine::Sprite* piece : step->piecesOf(task - 1)) EXPECT_EQ(piece->getOpacity(), 255);
        ASSERT_TRUE(game().waitUntil([step, task] { return step->toolPhase == task + 1; }, 3.0));
        EXPECT_NEAR(game().time() - poured, 5.5, 0.05);
        EXPECT_TRUE(step->ticks[static_cast<std::size_t>(tickOf[task - 1])]->isVisible());
    }
    for (const engine::Sprite* tick : step->ticks) EXPECT_TRUE(tick->isVisible());

    // --- the stirring ---
    ASSERT_TRUE(waitForTask(step, Egg_Muffin_2::kStirTask, step->whisk, 3.0));
    finger->down(worldCentre(step->whisk));
    finger->moveTo(worldCentre(step->handOver.dropTarget));
    EXPECT_EQ(step->whisk->getPictureName(), "omlate_stir2.png");  // armed, nothing more
    EXPECT_EQ(step->background->getTag(), 10);
    EXPECT_EQ(step->stirStage, 0);
    finger->moveTo(worldCentre(step->handOver.dropTarget) + engine::Vec2(3, 0));
    EXPECT_EQ(step->stirStage, 1);
    EXPECT_EQ(step->chiliPieces[0]->getPictureName(), "EM_screen2_chili_pic1_1.png");
    EXPECT_EQ(step->tomatoPieces[5]->getPictureName(), "EM_screen2_tomato_pic2_1.png");  // 4 pictures, twice
    // One circling step: piece i goes to ring point i + 2 (i = 0 to 5), piece 6 to 1, piece 7 shares 2.
    game().advance(1.0);
    EXPECT_EQ(step->chiliPieces[0]->getPosition(), step->Bowl_chilli_Pos[2]);
    EXPECT_EQ(step->cucumberPieces[6]->getPosition(), step->Bowl_Cucum_Pos[1]);
    EXPECT_EQ(step->tomatoPieces[7]->getPosition(), step->Bowl_Tomato_Pos[2]);

    const double toStage2 = 1.0 + stirUntil(step, [step] { return step->stirStage == 2; });
    EXPECT_NEAR(toStage2, 3.0, 0.05);
    EXPECT_EQ(step->cucumberPieces[3]->getPictureName(), "EM_screen2_cucumber_pic4_2.png");

    // A release mid-stir: home in 0.3 s, the stage kept; the next stroke's first move only arms.
    finger->up();
    EXPECT_EQ(step->whisk->getPictureName(), "omlate_stir1.png");
    EXPECT_EQ(step->background->getTag(), 9);
    game().advance(0.3);
    EXPECT_EQ(step->whisk->getPosition(), design(306, 358));
    ASSERT_TRUE(waitForTask(step, Egg_Muffin_2::kStirTask, step->whisk, 3.5));
    game().advance(3.0);
    finger->down(worldCentre(step->whisk));
    finger->moveTo(worldCentre(step->handOver.dropTarget));
    EXPECT_EQ(step->stirStage, 2);
    EXPECT_EQ(step->whisk->getPictureName(), "omlate_stir2.png");
    stirUntil(step, [step] { return step->stirStage == 3; });
    EXPECT_EQ(step->chiliPieces[7]->getPictureName(), "EM_screen2_chili_pic4_3.png");
    // A finger outside the clamp box leaves the whisk overlapping the bowl, still stirring.
    const engine::Vec2 whiskAt = step->whisk->getPosition();
    for (int frame = 0; frame < 200 && step->stirStage < 4; ++frame) finger->moveTo(design(600, 600));
    EXPECT_EQ(step->whisk->getPosition(), whiskAt);
    EXPECT_EQ(step->stirStage, 4);
    EXPECT_EQ(step->finalMix->getOpacity(), 255);
    for (const engine::Sprite* piece : step->chiliPieces) EXPECT_FALSE(piece->isVisible());
    EXPECT_FALSE(inputOn(step));
    finger->up();

    ASSERT_TRUE(game().waitUntil([step] { return step->nextButton->isVisible() && inputOn(step); }, 3.0));
    game().advance(1.5);
    EXPECT_NEAR(step->bowlBack->getPositionX(), 512 * scaleX(), 0.5f);
    game().tap(step->nextButton);
    EXPECT_FALSE(step->nextButton->isEnabled());
    game().advance(1.0);
    EXPECT_EQ(gameState.loadingScreenTag, 72);
    EXPECT_EQ(gameState.adTypeIndex, 1);
    EXPECT_EQ(game().sceneName(), "Egg_Muffin_3");
}

INSTANTIATE_TEST_SUITE_P(Screens, EggMuffinStep2Test, kitchenScreens(), screenName);

}  // namespace
