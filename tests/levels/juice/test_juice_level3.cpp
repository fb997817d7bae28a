// Juice step 3: the pour into the glass, the straw list with its locks, serving with the
// photo, drinking through the straw, and the juice's photo screen.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/image.h"
#include "levels/juice/juice_level3.h"
#include "levels/juice/juice_test.h"

namespace {

class JuiceStep3Test : public JuiceStepTest {
protected:
    // The jug dragged onto the glass; back once the straw list has come in.
    Juice_Level3* pouredStep(int fruit = 2) {
        auto* step = openStep<Juice_Level3>("Juice_Level3", fruit);
        if (!step) return nullptr;
        Finger finger(game());
        finger.down(worldCentre(step->jugBack));
        finger.slideTo(worldCentre(step->dropTarget), 12, [step] { return step->jugBack->getTag() == 1; });
        finger.up();
        game().waitUntil([step] { return inputOn(step); }, 10.0);
        return step;
    }
    // A straw picked, Next pressed; back once the label has dropped and input is on.
    Juice_Level3* servedStep() {
        Juice_Level3* step = pouredStep();
        if (!step) return nullptr;
        game().tap(game().find("itemButtons3"));
        game().advance(1.2);
        game().tap(step->nextButton);
        game().waitUntil([step] { return inputOn(step); }, 6.0);
        return step;
    }
    engine::Image photo() {
        std::ifstream file(game().writableFile("RenderedImage.jpg"), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        engine::Image image;
        engine::decodeImage(bytes, image);
        return image;
    }
    static const std::uint8_t* pixel(const engine::Image& image, engine::Vec2 world) {
        const int x = static_cast<int>(world.x);
        const int y = image.height - 1 - static_cast<int>(world.y);
        return &image.rgba[static_cast<std::size_t>((y * image.width + x) * 4)];
    }
};

TEST_P(JuiceStep3Test, TheJugPoursAndAPickedStrawFliesIntoTheGlass) {
    auto* step = openStep<Juice_Level3>("Juice_Level3", 2);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->jugBack->getPosition(), design(870, 290));
    Finger finger(game());
    finger.down(worldCentre(step->jugBack));
    EXPECT_EQ(step->heldItem, 1);
    finger.slideTo(worldCentre(step->dropTarget), 12, [step] { return step->jugBack->getTag() == 1; });
    ASSERT_EQ(step->jugBack->getTag(), 1);
    finger.up();
    game().advance(0.55);
    EXPECT_EQ(step->taskNumber, 1);
    EXPECT_NE(step->jugFront->getChildByTag(Juice_Level3::kStreamTag), nullptr);
    EXPECT_TRUE(step->snapshotTexture->isVisible());
    game().advance(5.0);
    EXPECT_EQ(step->jugFront->getChildByTag(Juice_Level3::kStreamTag), nullptr);
    const engine::Vec2 full{step->glassFront->getContentSize().width / 2, step->glassFront->getContentSize().height / 2};
    EXPECT_EQ(step->pourJuiceBar->getPosition(), full);  // risen 280 units
    ASSERT_TRUE(game().waitUntil([step] { return inputOn(step); }, 4.0));
    EXPECT_FALSE(step->snapshotTexture->isVisible());
    EXPECT_FLOAT_EQ(step->glassBack->getScaleX(), baseScale());
    EXPECT_EQ(step->itemPanel->getPosition(), design(65, 335));
    EXPECT_EQ(step->glassStraw->getPictureName(), "juice_straw7.png");
    EXPECT_FALSE(step->nextButton->isVisible());

    game().tap(game().find("itemButtons3"));
    EXPECT_FALSE(inputOn(step));
    game().advance(0.8);
    EXPECT_EQ(step->glassStraw->getPictureName(), "juice_straw3.png");
    EXPECT_TRUE(inputOn(step));
    game().advance(0.3);
    EXPECT_TRUE(step->nextButton->isVisible());
    // Straws may be picked again, after Next too.
    game().tap(game().find("itemButtons1"));
    game().advance(0.9);
    EXPECT_EQ(step->glassStraw->getPictureName(), "juice_straw1.png");
}

// A straw's pending touches-on must not switch the input on under a video offer.
TEST_P(JuiceStep3Test, AVideoOfferKeepsTheInputOffUntilItClosesAndNoSecondOfferStacks) {
    auto* step = pouredStep();
    ASSERT_NE(step, nullptr);
    game().tap(game().find("itemButtons1"));
    game().advance(0.85);  // landed; Next comes 1 s after the pick
    ASSERT_TRUE(inputOn(step));
    game().tap(game().find("itemButtons2"));
    ASSERT_TRUE(offerOpen(step));
    EXPECT_EQ(gameState.requestVideoItemIndex, 51);
    game().advance(0.5);
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_FALSE(inputOn(step));
    step->touchbtn1(game().find("itemButtons4"));  // even a pick that slips through
    EXPECT_EQ(offerCount(step), 1);
    engine::store().setBool(stored_keys::playVideo(51), true);  // the reward
    game().frames(1);
    EXPECT_FALSE(offerOpen(step));
    EXPECT_TRUE(inputOn(step));
    game().tap(game().find("itemButtons2"));
    game().advance(0.9);
    EXPECT_EQ(step->chosenStraw, 2);
}

// The Next reveal falls due under the quit popup: a tap where Next stands serves nothing
// until the popup is closed.
TEST_P(JuiceStep3Test, UnderTheQuitPopupTheRevealedNextServesNothing) {
    auto* step = pouredStep();
    ASSERT_NE(step, nullptr);
    game().tap(game().find("itemButtons1"));
    game().advance(0.85);
    game().keyBack();
    ASSERT_EQ(quitPopups(step), 1);
    game().advance(0.2);
    EXPECT_TRUE(step->nextButton->isVisible());
    game().tap(engine::Vec2(956, 585));
    game().advance(1.0);
    EXPECT_FALSE(game().fileExists("RenderedImage.jpg"));
    game().tap(game().find("quitCloseButton"));
    ASSERT_TRUE(game().waitUntil([step] { return quitPopups(step) == 0 && inputOn(step); }, 1.0));
    game().tap(engine::Vec2(956, 585));
    game().advance(1.0);
    EXPECT_TRUE(game().fileExists("RenderedImage.jpg"));
}

TEST_P(JuiceStep3Test, ServingSavesThePhotoOfTheFullGlassWithoutPanelOrLabel) {
    auto* step = pouredStep();
    ASSERT_NE(step, nullptr);
    game().tap(game().find("itemButtons3"));
    game().advance(1.2);
    const std::size_t mark = effectCount();
    game().tap(step->nextButton);
    EXPECT_EQ(played(mark, "playSound.mp3"), 1);
    EXPECT_EQ(step->nextButton->getTag(), 1);
    EXPECT_FALSE(step->nextButton->isVisible());
    EXPECT_EQ(step->taskNumber, 2);
    ASSERT_TRUE(game().fileExists("RenderedImage.jpg"));
    const engine::Image image = photo();
    ASSERT_EQ(image.width, static_cast<int>(GetParam().width));
    // Where the panel and the label stood, the photo shows the table.
    engine::RenderTexturePtr table = engine::RenderTexture::create(image.width, image.height);
    table->drawNode(step->background);
    const engine::Image bare = table->newImage();
    for (engine::Vec2 at : {worldCentre(step->itemPanel), worldCentre(step->tapToDrinkLabel)}) {
        if (at.y >= GetParam().height) continue;  // the label is still above the screen
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel(image, at)[c], pixel(bare, at)[c], 12);
    }
    EXPECT_FALSE(inputOn(step));
    game().advance(4.3);
    EXPECT_FALSE(step->tapToDrinkLabel->isVisible());
    EXPECT_TRUE(inputOn(step));
}

TEST_P(JuiceStep3Test, DrinkingLowersTheJuiceOneUnitAFrameWhileTheStrawIsHeld) {
    auto* step = servedStep();
    ASSERT_NE(step, nullptr);
    const float full = step->drinkJuiceBar->getPositionY();
    Finger finger(game());
    // A touch that begins beside the straw and slides onto it does not drink.
    finger.down(worldCentre(step->glassFront) + engine::Vec2(0, -200 * scaleY()));
    finger.moveTo(worldCentre(step->glassStraw));
    game().frames(10);
    finger.up();
    EXPECT_FLOAT_EQ(step->drinkJuiceBar->getPositionY(), full);

    finger.down(worldCentre(step->glassStraw));
    EXPECT_TRUE(step->sipping);
    EXPECT_EQ(engine::audio().musicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(step->drinkJuiceBar->getPositionY(), full - 2);  // the touch's own unit, and its frame's
    game().frames(7);
    EXPECT_FLOAT_EQ(step->drinkJuiceBar->getPositionY(), full - 9);
    EXPECT_FLOAT_EQ(step->pourJuiceBar->getPositionY(), full - 9);
    EXPECT_FALSE(step->cameraShown);
    game().frames(1);
    EXPECT_TRUE(step->cameraShown);  // after 10 units
    finger.up();
    EXPECT_FALSE(step->sipping);
    EXPECT_EQ(engine::audio().musicVolume(), 1.0f);
    EXPECT_TRUE(engine::audio().activeLoops().empty());
    game().advance(0.55);
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_EQ(step->nextButton->getNormalImage()->getPictureName(), "BT_Camera.png");

    game().tap(step->nextButton);
    ASSERT_TRUE(game().waitUntil([this] { return game().sceneName() == "LastScreen"; }, 1.0));
}

// The back key's quit popup during a sip ends the sip: no drain behind it, the loop stopped,
// the music back at full volume.
TEST_P(JuiceStep3Test, TheBackKeyDuringASipEndsIt) {
    auto* step = servedStep();
    ASSERT_NE(step, nullptr);
    Finger finger(game());
    finger.down(worldCentre(step->glassStraw));
    game().frames(3);
    game().keyBack();
    EXPECT_FALSE(step->sipping);
    EXPECT_EQ(engine::audio().musicVolume(), 1.0f);
    EXPECT_TRUE(engine::audio().activeLoops().empty());
    const float level = step->drinkJuiceBar->getPositionY();
    game().frames(30);
    EXPECT_FLOAT_EQ(step->drinkJuiceBar->getPositionY(), level);
    finger.up();
}

INSTANTIATE_TEST_SUITE_P(Screens, JuiceStep3Test, kitchenScreens(), screenName);

}  // namespace
