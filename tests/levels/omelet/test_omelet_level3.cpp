// Omelet step 3: toppings chosen in the scroller and placed by taps on the omelet, the Next
// reveal after two categories, and the decorated omelet file that steps 4 and 5 read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "levels/frame/frame_test.h"
#include "levels/omelet/omelet_dish.h"
#include "levels/omelet/omelet_level3.h"
#include "levels/omelet/omelet_level4.h"
#include "levels/omelet/omelet_level5.h"
#include "popups/ring_alert_extra.h"

namespace {

// At the design size and on a wide screen (baseScale 0.9375, scaleX 1.25).
class OmeletStep3Test : public FrameTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    // The session is created at the size of the current parameter, so each TEST_P below runs once
    // per screen size and must derive its points and sizes from the step instead of fixed pixels.
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = GetParam();
        return options;
    }

    Omelet_Level3* openStep() { return static_cast<Omelet_Level3*>(open("Omelet_Level3")); }

    // Chooses item `item` of `category` through the scroller (the first three rows show).
    void choose(Omelet_Level3* step, int category, int item) {
        // The category button is tapped only when another category is open, so a repeated choice
        // in the same category sends a single tap.
        if (step->scroller.currentCategory != category)
            game().tap(step->scroller.categoryButtons[static_cast<std::size_t>(category)]);
        // Categories index their vector directly, while items count from 1 and their vector from
        // 0: item 3 of category 1 is itemThumbs[1][2].
        game().tap(step->scroller.itemThumbs[static_cast<std::size_t>(category)][static_cast<std::size_t>(item - 1)]);
    }

    // A world point on the omelet at a fraction of its tap area's box.
    static engine::Vec2 onOmelet(const Omelet_Level3* step, float fx, float fy) {
        // The box is in the coordinates of the tap area's parent and is used as world coordinates
        // unchanged, which holds only while that parent is neither moved nor scaled.
        const engine::Rect box = step->omeletTapArea->getBoundingBox();
        return {box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy};
    }

    // Recognises toppings by node name, so the step must keep naming them "topping" and use that
    // name for sprites only, or the static_cast is wrong. The order is that of the omelet's
    // children, and the pointers stay owned by the omelet.
    static std::vector<engine::Sprite*> toppings(const Omelet_Level3* step) {
        std::vector<engine::Sprite*> found;
        for (const engine::NodePtr& child : step->omeletPicture->getChildren())
            if (child->getName() == "topping") found.push_back(static_cast<engine::Sprite*>(child.get()));
        return found;
    }
};

TEST_P(OmeletStep3Test, ATapPlacesTheChosenToppingUnderTheFingerInTheOmeletsOwnSpace) {
    Omelet_Level3* step = openStep();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->touchListener->isEnabled());  // on from the first frame
    choose(step, 1, 3);
    EXPECT_EQ(step->chosenFruit, 3);

    const engine::Vec2 point = onOmelet(step, 0.3f, 0.6f);
    const std::size_t mark = effectCount();
    game().tapAt(point);
    EXPECT_EQ(played(mark, "playSound.mp3"), 1);
    std::vector<engine::Sprite*> placed = toppings(step);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->getPictureName(), "omalte_fruit_item3.png");
    EXPECT_EQ(placed[0]->getLocalZOrder(), Omelet_Level3::kToppingDrawOrder);
    // The topping is a child of the omelet, so a scale of 1 here means it takes its on-screen size
    // from the omelet's own scale.
    EXPECT_FLOAT_EQ(placed[0]->getScaleX(), 1.0f);
    // The middle of the topping's content goes through its whole chain of parents back to the
    // world, so the check holds whatever the anchor point or the omelet's scale. The 0.01 leaves
    // room for float rounding.
    const engine::Vec2 shown = placed[0]->convertToWorldSpace(
        {placed[0]->getContentSize().width / 2, placed[0]->getContentSize().height / 2});
    EXPECT_NEAR(shown.x, point.x, 0.01);
    EXPECT_NEAR(shown.y, point.y, 0.01);

    // Switching categories keeps the choices: vegetables have none yet, so nothing is placed.
    game().tap(step->scroller.categoryButtons[2]);
    game().tapAt(onOmelet(step, 0.5f, 0.5f));
    EXPECT_EQ(toppings(step).size(), 1u);
    game().tap(step->scroller.categoryButtons[1]);
    game().tapAt(onOmelet(step, 0.7f, 0.4f));
    ASSERT_EQ(toppings(step).size(), 2u);
    EXPECT_EQ(toppings(step)[1]->getPictureName(), "omalte_fruit_item3.png");  // later ones lie over earlier
}

TEST_P(OmeletStep3Test, TapsOutsideTheCentralBoxOrUnderTheNotesPlaceNothingAndMakeNoSound) {
    Omelet_Level3* step = openStep();
    ASSERT_NE(step, nullptr);
    // With a topping already chosen, an empty omelet below can only come from where the tap fell
    // or from the notes, not from a missing choice.
    choose(step, 1, 1);
    const engine::Rect omelet = step->omeletPicture->getBoundingBox();
    const engine::Rect box = step->omeletTapArea->getBoundingBox();
    // Taken once for both halves of the test: the second count of zero covers the tap on the rim
    // as well.
    std::size_t mark = effectCount();
    // On the omelet's rim, outside its central 70 % box.
    game().tapAt({box.origin.x - 5, omelet.origin.y + omelet.size.height / 2});
    EXPECT_EQ(played(mark, "playSound.mp3"), 0);
    EXPECT_TRUE(toppings(step).empty());

    // Only the layer's visibility changes here. The tap goes to the middle of the box, where a
    // chosen topping would otherwise be placed.
    step->notesLayer->setVisible(true);
    game().tapAt(onOmelet(step, 0.5f, 0.5f));
    EXPECT_EQ(played(mark, "playSound.mp3"), 0);
    EXPECT_TRUE(toppings(step).empty());
}

TEST_P(OmeletStep3Test, TheHintBlinksFromTheFirstChoiceUntilTheFirstTapOnTheOmelet) {
    Omelet_Level3* step = openStep();
    ASSERT_NE(step, nullptr);
    engine::Sprite* hand = step->hintHand;
    ASSERT_EQ(hand->getName(), "hintHand");
    // A whole second without a choice shows that time alone does not start the hint.
    game().advance(1.0);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0);
    choose(step, 1, 1);
    game().advance(0.2);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_GT(hand->getScaleX(), step->baseScale);
    game().advance(0.6);  // Hide, then 0.7 s unseen
    EXPECT_FALSE(hand->isVisible());
    choose(step, 1, 3);  // no second blink started
    // A blink started again by the second choice would run beside the first and make this 2.
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1);

    // The first accepted tap stops it for good, even when it places nothing.
    game().tap(step->scroller.categoryButtons[2]);
    game().tapAt(onOmelet(step, 0.5f, 0.5f));
    EXPECT_TRUE(toppings(step).empty());
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0);
    // This is the first choice in category 2, so it shows that a fresh category does not bring the
    // hint back either.
    choose(step, 2, 1);
    game().advance(2.0);
    EXPECT_FALSE(hand->isVisible());
}

TEST_P(OmeletStep3Test, TheNextButtonComesOnceAfterToppingsOfTwoCategories) {
    Omelet_Level3* step = openStep();
    ASSERT_NE(step, nullptr);
    choose(step, 1, 1);
    // Four toppings of one category still count as one used category, so the number of toppings
    // cannot reveal the button.
    for (float fx : {0.2f, 0.4f, 0.6f, 0.8f}) game().tapAt(onOmelet(step, fx, 0.5f));
    game().advance(1.0);
    EXPECT_FALSE(step->nextButton->isVisible());
    EXPECT_EQ(step->usedCategoryCount, 1);

    choose(step, 3, 3);
    std::size_t mark = effectCount();
    game().tapAt(onOmelet(step, 0.5f, 0.3f));
    // The tap itself marks the step finished and enables the button, while showing it waits. The
    // two advances below bracket that delay between 0.45 and 0.55 s.
    EXPECT_EQ(step->background->getTag(), Omelet_Level3::kFinishedTag);
    EXPECT_TRUE(step->nextButton->isEnabled());
    EXPECT_FALSE(step->nextButton->isVisible());
    game().advance(0.45);
    EXPECT_FALSE(step->nextButton->isVisible());
    game().advance(0.1);
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_EQ(played(mark, "particle.mp3"), 1);
    int fireworks = 0;
    for (const engine::NodePtr& child : step->nextButton->getChildren())
        fireworks += dynamic_cast<engine::ParticleSystem*>(child.get()) != nullptr;
    EXPECT_EQ(fireworks, 1);
    // Marked after the button has appeared, so the particle sound is left out and the one effect
    // of the next second is the voice alone.
    const std::size_t beforeVoice = effectCount();
    game().advance(1.0);
    EXPECT_EQ(effectsSince(beforeVoice).size(), 1u);  // the praise voice

    // A third category neither fires again nor praises again.
    choose(step, 2, 1);
    // Marked after the choice, so sounds from the scroller's buttons cannot add to the single
    // effect expected from the tap on the omelet.
    mark = effectCount();
    game().tapAt(onOmelet(step, 0.5f, 0.7f));
    game().advance(2.0);
    EXPECT_EQ(played(mark, "particle.mp3"), 0);
    EXPECT_EQ(effectsSince(mark).size(), 1u);  // the click only
    EXPECT_EQ(step->usedCategoryCount, 3);
}

// Binary mode keeps the image bytes untranslated. A file that cannot be opened gives an empty
// vector instead of an error.
std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_P(OmeletStep3Test, NextSavesTheDecoratedOmeletAtItsOnScreenSizeAndStep4ShowsIt) {
    Omelet_Level3* step = openStep();
    ASSERT_NE(step, nullptr);
    choose(step, 1, 1);
    // The two toppings go near opposite corners of the tap box and come from two categories, which
    // is what makes the Next button appear.
    game().tapAt(onOmelet(step, 0.1f, 0.9f));
    choose(step, 2, 1);
    game().tapAt(onOmelet(step, 0.9f, 0.1f));
    game().advance(0.6);
    ASSERT_TRUE(step->nextButton->isVisible());

    game().tap(step->nextButton);
    game().advance(0.5);  // the squeeze, then the hand-over
    ASSERT_NE(step->getChildByTag(RingAlertExtra::loadingTag), nullptr);
    EXPECT_FALSE(step->omeletPicture->isVisible());
    const std::string path = game().writableFile(omelet_dish::kDecoratedOmeletFile);
    engine::Image picture;
    ASSERT_TRUE(engine::decodeImage(readAll(path), picture));
    // The cast drops the fraction, and the saved picture must be cut the same way: at a baseScale
    // of 0.9375, 601 gives 563.4 and so 563, and 401 gives 375.9 and so 375. Rounding would miss
    // the height by one.
    const int width = static_cast<int>(601 * step->baseScale);
    const int height = static_cast<int>(401 * step->baseScale);
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    auto alphaAt = [&picture](int x, int y) {
        // Pixels lie row after row with four bytes each, alpha last. In a picture 563 wide, the
        // pixel at (281, 187) is number 187 * 563 + 281 = 105562, and its alpha is byte 422251.
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
        return picture.rgba[(row + static_cast<std::size_t>(x)) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(0, 0), 0);                    // a rounded corner: nothing drawn there
    EXPECT_EQ(alphaAt(width / 2, height / 2), 255);  // the omelet

    ASSERT_TRUE(game().waitUntil([this] { return game().sceneName() == "Omelet_Level4"; }, 12.0));
    // The scene name can change while the transition still runs, so this lets it end before the
    // table is read. The result is not checked; it is a wait, not an expectation.
    game().waitUntil([] { return !engine::director().isTransitioning(); }, 2.0);
    auto* table = static_cast<Omelet_Level4*>(runningStep());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->omeletPicture->getContentSize(),
              engine::Size(static_cast<float>(width), static_cast<float>(height)));
    // The file already has its on-screen size, so step 4 must show it unscaled; applying baseScale
    // again would shrink it twice.
    EXPECT_FLOAT_EQ(table->omeletPicture->getScaleX(), 1.0f);
    EXPECT_EQ(table->omeletPicture->getPosition(), engine::Vec2(513 * table->scaleX, 209 * table->scaleY));
}

INSTANTIATE_TEST_SUITE_P(Screens, OmeletStep3Test,
                         ::testing::Values(engine::Size(1024, 768), engine::Size(1280, 720)),
                         [](const ::testing::TestParamInfo<engine::Size>& info) {
                             // The sizes are floats, and the casts keep a decimal point out of the
                             // test name, giving "1024x768" and "1280x720".
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

// --- the omelet file, missing ----------------------------------------------------------------

using DecoratedOmeletTest = FrameTest;

// Runs without a size parameter, on the session FrameTest sets up by default. Opening step 3 has
// to delete the file by itself, since nothing is placed or saved here.
TEST_F(DecoratedOmeletTest, AnOlderFileIsGoneOnceStep3StartsAndStepsFourAndFiveThenShowThePlainOmelet) {
    // A decorated omelet of an earlier dish, which a failed save must not let pass.
    {
        // The inner block closes the stream, so the text is on disk before the file is looked for.
        // The content is no image, only something to be deleted.
        std::ofstream old(game().writableFile(omelet_dish::kDecoratedOmeletFile), std::ios::binary);
        old << "stale";
    }
    ASSERT_TRUE(game().fileExists(omelet_dish::kDecoratedOmeletFile));
    ASSERT_NE(open("Omelet_Level3"), nullptr);
    EXPECT_FALSE(game().fileExists(omelet_dish::kDecoratedOmeletFile));

    for (const char* id : {"Omelet_Level4", "Omelet_Level5"}) {
        LevelFrame* step = open(id);
        ASSERT_NE(step, nullptr);
        SCOPED_TRACE(step->getName());
        // Looked up by name because the two steps are different classes and the loop holds only
        // their common base; both must keep this child name.
        auto* omelet = static_cast<engine::Sprite*>(step->getChildByName("omeletPicture"));
        ASSERT_NE(omelet, nullptr);
        EXPECT_EQ(omelet->getPictureName(), "omalte_final_omlate1.png");
        // The plain picture is drawn at design size and needs baseScale, unlike the saved omelet,
        // which is shown at scale 1.
        EXPECT_FLOAT_EQ(omelet->getScaleX(), step->baseScale);
        game().advance(2.5);  // step 5 photographs its table and lets the eating start
    }
    EXPECT_EQ(game().sceneName(), "Omelet_Level5");
    // The photograph is written even though the omelet on the table is the plain one.
    EXPECT_TRUE(game().fileExists("RenderedImage.jpg"));
}

}  // namespace
