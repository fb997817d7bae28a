// Egg-muffin step 5 played through the touch dispatch: the random sauce (seeded), the photo
// saved at set-up holding the muffin and the sauce, the label and the touches 3.75 s later;
// bites on the muffin or the sauce bowl erasing the snapshot (the plate beside the muffin takes
// none), the voices by the count when the delayed call runs, the camera with bite 7, its press.
#include <gtest/gtest.h>

#include <set>

#include "app/game_state.h"
#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/random.h"
#include "levels/eggmuffin/egg_muffin_5.h"
#include "levels/eggmuffin/eggmuffin_test.h"

namespace {

class EggMuffinStep5Test : public EggMuffinStepTest {
protected:
    Egg_Muffin_5* openStep5() { return openStep<Egg_Muffin_5>("Egg_Muffin_5"); }

    static int alphaAt(engine::RenderTexture* texture, engine::Vec2 world) {
        const engine::Image image = texture->newImage();
        const int x = static_cast<int>(world.x);
        const int y = image.height - 1 - static_cast<int>(world.y);
        return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4 + 3];
    }
};

TEST_P(EggMuffinStep5Test, TheSauceIsDrawnFromTheSeededSourceAndThePhotoIsSavedAtSetUp) {
    std::set<int> sauces;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        engine::random().reseed(seed);
        const std::uint32_t expected = engine::Random(seed).next() % 9 + 1;
        Egg_Muffin_5* step = openStep5();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->sauceNumber, static_cast<int>(expected));
        EXPECT_EQ(step->saucePicture->getPictureName(), "sauce_" + std::to_string(expected) + ".png");
        sauces.insert(step->sauceNumber);
        // Saved before the scene ran, with the muffin and the sauce, which the live scene now hides.
        EXPECT_TRUE(engine::files().exists(game().writableFile("RenderedImage.jpg")));
        EXPECT_FALSE(step->servedMuffin->isVisible());
        EXPECT_FALSE(step->saucePicture->isVisible());
        EXPECT_EQ(step->dishSnapshot->getLocalZOrder(), 11);
        EXPECT_EQ(alphaAt(step->dishSnapshot, worldCentre(step->servedMuffin)), 255);
    }
    EXPECT_GT(sauces.size(), 1u);
}

TEST_P(EggMuffinStep5Test, BitesEraseTheDishWithVoicesByCountAndTheSeventhShowsTheCamera) {
    game().advance(2.0);
    gameState.RingIndex = 0;  // no popup of the title screen closes over the step
    const double setUp = game().time();
    Egg_Muffin_5* step = openStep5();
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(inputOn(step));
    ASSERT_TRUE(game().waitUntil([step] { return inputOn(step); }, 5.0));
    EXPECT_NEAR(game().time() - setUp, 3.75, 0.05);
    EXPECT_FALSE(step->tapLabel->isVisible());

    // The plate beside the muffin takes no bite.
    const engine::Rect plate = worldBox(step->dishPlate);
    tapAt(pointOnlyIn(plate, {worldBox(step->servedMuffin), worldBox(step->sauceBowl)}));
    EXPECT_EQ(step->biteCount, 0);

    const engine::Vec2 muffin = worldCentre(step->servedMuffin);
    std::size_t sounds = effectCount();
    tapAt(muffin);
    EXPECT_EQ(step->biteCount, 1);
    EXPECT_EQ(alphaAt(step->dishSnapshot, muffin), 0);  // erased: the live plate shows through
    game().advance(1.1);
    EXPECT_EQ(played(sounds, "eat_sound_effect.mp3"), 1);
    EXPECT_EQ(played(sounds, "yummy.mp3"), 1);

    // Two bites 0.1 s apart: the voice asked for by the first plays by the count then (3).
    sounds = effectCount();
    const engine::Vec2 sauce = worldBox(step->sauceBowl).origin + engine::Vec2(3, 3);  // anywhere in its box
    tapAt(sauce);
    game().advance(0.1);
    tapAt(muffin + engine::Vec2(10, 0));
    game().advance(1.1);
    EXPECT_EQ(step->biteCount, 3);
    EXPECT_EQ(played(sounds, "tasty.mp3"), 0);
    EXPECT_EQ(played(sounds, "my_favorite-02.mp3"), 1);

    sounds = effectCount();
    for (int bite = 4; bite <= 6; ++bite) {
        tapAt(muffin);
        game().advance(1.1);
    }
    EXPECT_EQ(played(sounds, "yummy.mp3") + played(sounds, "tasty.mp3") + played(sounds, "my_favorite-02.mp3"), 0);
    EXPECT_FALSE(step->nextButton->isVisible());
    tapAt(muffin);
    EXPECT_TRUE(step->cameraShown);
    game().advance(0.6);
    EXPECT_TRUE(step->nextButton->isVisible());
    tapAt(muffin);  // bites go on
    EXPECT_EQ(step->biteCount, 8);

    game().advance(1.0);
    sounds = effectCount();
    game().tap(step->nextButton);
    EXPECT_EQ(step->nextButton->getTag(), 3);
    EXPECT_EQ(played(sounds, "camera.mp3"), 1);
    EXPECT_FALSE(inputOn(step));
    game().advance(0.5);
    EXPECT_EQ(game().sceneName(), "Certificate");
}

INSTANTIATE_TEST_SUITE_P(Screens, EggMuffinStep5Test, kitchenScreens(), screenName);

}  // namespace
