// Croissant step 5 played through the touch dispatch: a plate and a sauce chosen (locked ones
// offering the video), Next serving the dish (the panels leave, two snapshots, the photo), the
// label's drop, bites that erase the whole dish down to the empty one, the camera with the
// tenth bite, and the photo screen; a failed photo save leaves no older photo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/game_state.h"
#include "app/screen_manager.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/renderer.h"
#include "engine/key_value_store.h"
#include "levels/croissant/croissant_level5.h"
#include "levels/croissant/croissant_test.h"
#include "popups/ring_alert_extra.h"
#include "support/file_size_limit.h"

namespace {

struct Pixel {
    int r, g, b;
    bool near(Pixel o, int tolerance) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
    }
};

Pixel pixelAt(const engine::Image& image, engine::Vec2 world) {
    const int x = static_cast<int>(world.x);
    const int y = image.height - 1 - static_cast<int>(world.y);  // rows top first
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

engine::Image screen() {
    engine::Image image;
    EXPECT_TRUE(engine::renderRunningScene(image));
    return image;
}

class CroissantStep5Test : public CroissantStepTest {
protected:
    // Opens the step and waits for the recipe note to close and the input to come on.
    Croissant_Level5* openToChoose() {
        auto* step = openStep<Croissant_Level5>("Croissant_Level5");
        if (step) {
            EXPECT_TRUE(game().waitUntil([step] { return inputOn(step); }, 9.0));
        }
        return step;
    }
    engine::Button* thumb(Croissant_Level5* step, int category, int item) {
        return step->scroller.itemThumbs[static_cast<std::size_t>(category)][static_cast<std::size_t>(item - 1)];
    }
    void choose(Croissant_Level5* step, int category, int item) {
        if (step->scroller.currentCategory != category)
            game().tap(step->scroller.categoryButtons[static_cast<std::size_t>(category)]);
        game().tap(thumb(step, category, item));
    }
    // Plate 3 and sauce 3 chosen, Next shown and the input on.
    Croissant_Level5* openToServe() {
        Croissant_Level5* step = openToChoose();
        if (!step) return nullptr;
        choose(step, 1, 3);
        choose(step, 2, 3);
        EXPECT_TRUE(game().waitUntil([step] { return step->nextButton->isVisible() && inputOn(step); }, 2.0));
        return step;
    }
    engine::Image photo() {
        std::ifstream file(game().writableFile(bite_eating::kPhotoFile), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        engine::Image image;
        EXPECT_TRUE(engine::decodeImage(bytes, image));
        return image;
    }
    // A point of the first croissant, away from the second.
    engine::Vec2 onCroissant(Croissant_Level5* step) {
        return pointOnlyIn(worldBox(step->servedCroissants[0]), {worldBox(step->servedCroissants[1])});
    }
};

TEST_P(CroissantStep5Test, LockedItemsOfferTheVideoAndOnePlateAndOneSauceBringNext) {
    Croissant_Level5* step = openToChoose();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->nextButton->getTag(), Croissant_Level5::kChoosing);
    EXPECT_FLOAT_EQ(thumb(step, 1, 1)->getPositionY(), 845);
    EXPECT_TRUE(step->videoBadges.at(501)->isVisible());

    // A locked plate: the offer, nothing chosen, nothing counted.
    game().tap(thumb(step, 1, 2));
    engine::Node* offer = step->getChildByTag(RingAlertExtra::videoOfferTag);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(gameState.requestVideoItemIndex, 501);
    EXPECT_EQ(step->dishPlate->getPictureName(), "omalte_plate5.png");
    EXPECT_FALSE(inputOn(step));
    game().tap(offer->getChildByName("alertPanel")->getChildByName("videoCloseButton"));
    game().frames(1);
    EXPECT_TRUE(inputOn(step));
    EXPECT_EQ(step->phaseCount, 0);

    // Two plates count once; the plate button lays the list 20 lower.
    game().tap(step->scroller.categoryButtons[1]);
    EXPECT_FLOAT_EQ(thumb(step, 1, 1)->getPositionY(), 825);
    choose(step, 1, 3);
    choose(step, 1, 1);
    EXPECT_EQ(gameState.SelectedPlate, 1);
    EXPECT_EQ(step->dishPlate->getPictureName(), "omalte_plate1.png");
    EXPECT_EQ(step->phaseCount, 1);

    // The sauce list comes with its first press, its badges made shown; an unlocked one is
    // gone by the next frame's poll.
    engine::store().setBool(stored_keys::playVideo(505), true);
    game().tap(step->scroller.categoryButtons[2]);
    ASSERT_TRUE(step->categoryListBuilt[2]);
    ASSERT_EQ(step->scroller.itemThumbs[2].size(), 9u);
    EXPECT_FLOAT_EQ(thumb(step, 2, 1)->getPositionY(), 1020);
    game().frames(1);
    EXPECT_FALSE(step->videoBadges.at(505)->isVisible());
    for (int item = 506; item <= 508; ++item) EXPECT_TRUE(step->videoBadges.at(item)->isVisible()) << item;

    // Sauce 2 (unlocked by 505): chosen; Next 1.5 s later with the input off meanwhile.
    game().tap(thumb(step, 2, 2));
    EXPECT_EQ(gameState.SelectedSouce, 2);
    EXPECT_EQ(step->saucePicture->getPictureName(), "sauce_2.png");
    EXPECT_FALSE(inputOn(step));
    game().advance(1.4);
    EXPECT_FALSE(step->nextButton->isVisible());
    game().advance(0.2);
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_TRUE(inputOn(step));
    // Later picks still change the dish.
    game().tap(thumb(step, 2, 3));
    EXPECT_EQ(step->saucePicture->getPictureName(), "sauce_3.png");
}

TEST_P(CroissantStep5Test, ServingPhotographsTheDishWithoutPanelsThenBitesEraseItAndTheTenthBringsTheCamera) {
    Croissant_Level5* step = openToServe();
    ASSERT_NE(step, nullptr);
    const engine::Vec2 croissant = onCroissant(step);
    const engine::Vec2 panel = worldCentre(step->scroller.listPanel);
    const Pixel liveCroissant = pixelAt(screen(), croissant);

    std::size_t mark = effectCount();
    game().tap(step->nextButton);
    EXPECT_EQ(played(mark, "playSound.mp3"), 1);
    EXPECT_EQ(step->nextButton->getTag(), Croissant_Level5::kEating);
    EXPECT_FALSE(step->nextButton->isVisible());
    EXPECT_EQ(step->getChildByTag(500), nullptr);  // the banner layer
    EXPECT_TRUE(step->dishSnapshot->isVisible());
    EXPECT_TRUE(step->emptyDishSnapshot->isVisible());
    EXPECT_FALSE(step->servedCroissants[0]->isVisible() || step->servedCroissants[1]->isVisible() ||
                 step->saucePicture->isVisible());
    EXPECT_TRUE(step->scroller.listPanel->isVisible());  // shown again, about to slide off

    // The photo is complete at once: the dish as it showed, no panel where the panel still stands.
    ASSERT_TRUE(game().fileExists(bite_eating::kPhotoFile));
    const engine::Image shot = photo();
    ASSERT_EQ(shot.width, static_cast<int>(GetParam().width));
    ASSERT_EQ(shot.height, static_cast<int>(GetParam().height));
    EXPECT_TRUE(pixelAt(shot, croissant).near(liveCroissant, 12));
    game().advance(2.1);  // the panels are gone
    const engine::Image served = screen();
    EXPECT_TRUE(pixelAt(shot, panel).near(pixelAt(served, panel), 12));
    EXPECT_TRUE(pixelAt(served, croissant).near(liveCroissant, 0));  // the snapshot stands in

    // No bite before the label has hidden itself, 4.75 s after the press.
    game().tapAt(croissant);
    EXPECT_EQ(step->biteCount, 0);
    ASSERT_TRUE(game().waitUntil([step] { return inputOn(step); }, 3.0));
    EXPECT_FALSE(step->tapLabel->isVisible());

    // A bite on the croissant uncovers the empty plate; a tap on the table bites nothing.
    mark = effectCount();
    game().tapAt(croissant);
    EXPECT_EQ(step->biteCount, 1);
    EXPECT_EQ(played(mark, "eat_sound_effect.mp3"), 1);
    EXPECT_TRUE(game().logged("Count=1"));
    game().frames(1);
    EXPECT_FALSE(pixelAt(screen(), croissant).near(liveCroissant, 12));
    game().tapAt(design(40, 740));
    EXPECT_EQ(step->biteCount, 1);

    // The sauce counts (in the bowl's space); the camera comes with the tenth bite, once.
    const engine::Vec2 sauce = worldCentre(step->saucePicture);
    for (int bite = 2; bite <= 9; ++bite) game().tapAt(bite % 2 ? sauce : worldCentre(step->dishPlate));
    EXPECT_EQ(step->biteCount, 9);
    game().advance(0.6);
    EXPECT_FALSE(step->nextButton->isVisible());
    game().tapAt(sauce);
    EXPECT_TRUE(step->cameraShown);
    EXPECT_TRUE(step->nextButton->isEnabled());
    game().advance(0.6);
    EXPECT_TRUE(step->nextButton->isVisible());
    game().tapAt(sauce);
    EXPECT_EQ(step->biteCount, 11);

    // The camera: its click, no more bites, the photo screen 0.4 s later.
    game().advance(1.0);
    mark = effectCount();
    game().tap(step->nextButton);
    EXPECT_EQ(played(mark, "camera.mp3"), 1);
    EXPECT_EQ(step->nextButton->getTag(), Croissant_Level5::kLeaving);
    game().tapAt(sauce);
    EXPECT_EQ(step->biteCount, 11);
    ASSERT_TRUE(game().waitUntil([this] { return game().sceneName() == "Certificate"; }, 1.0));
}

TEST_P(CroissantStep5Test, AFailedPhotoSaveLeavesNoOlderPhoto) {
    Croissant_Level5* step = openToServe();
    ASSERT_NE(step, nullptr);
    {
        std::ofstream older(game().writableFile(bite_eating::kPhotoFile), std::ios::binary);
        older << "an older dish";
    }
    {
        test_support::FileSizeLimit tiny(64);
        game().tap(step->nextButton);
    }
    EXPECT_FALSE(game().fileExists(bite_eating::kPhotoFile));
    EXPECT_TRUE(game().logged("The dish photo could not be saved"));
}

INSTANTIATE_TEST_SUITE_P(Screens, CroissantStep5Test, kitchenScreens(), screenName);

}  // namespace
