/*
 * Lets the player eat a plate of three bacon strips and three ham slices. A touch picks an item by
 * its box, moves carry it, and lifting the finger marks it as eaten and plays its bites. The mark
 * sits in the sprite's tag, and later touches, the count and the photo all go by it. The second
 * eaten item reveals Next, while the rest can still be eaten. For the photo the whole meal is laid
 * out again, and what was eaten is hidden afterwards.
 */
#include "levels/baconham/baconham_level3.h"

#include <string>
#include <vector>

#include "app/screen_manager.h"
#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/baconham/baconham_dish.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/next_reveal.h"

namespace {

using namespace step_rows;
using namespace baconham_dish;

// No following step is named here: the press is DishPhoto, and the way on is DelayTask(2).
const StepData kFrame{
    setUp("breakfast_ham_bg.png", 319, B::Hidden, P::None, false, Off::Never),
    bar(11, kCamera, 585, kNoIngredients, false),
    {"bacon_note.png", 4, xs(270), kEggBaconY, 0, kAtOrigin},
    {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::None},
    {kCameraClick, NextPress::DishPhoto, none, false, none},
    {open1(), close2(), looped(5, "eat_sound_effect.mp3"), stopAll()},
    noDrag,
    {nothing1, firework, {}},
    StartHook::None};

const StepRegistration registered{{BaconHam_Level3::kName, "onBaconHam3", 2, 3, &BaconHam_Level3::createScene}};

constexpr const char* kBacon = "new_bacon_fry_7.png";
constexpr const char* kHam = "bacon_ham_fry5.png";
// Shares its index with mealItems: 0 to 2 are bacon, 3 to 5 ham, which is the split isBacon makes.
// The points are in the plate's coordinates.
constexpr engine::Vec2 kItemPlaces[] = {{83, 132}, {92, 96}, {123, 63}, {222, 143}, {236, 126}, {252, 103}};
constexpr float kPhotoHamShift = 15;  // the photo lays the ham this far right of where it started

bool isBacon(std::size_t item) { return item < 3; }

}  // namespace

std::shared_ptr<engine::Scene> BaconHam_Level3::createScene() { return createStepScene<BaconHam_Level3>(); }

BaconHam_Level3::BaconHam_Level3() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

BaconHam_Level3::~BaconHam_Level3() = default;

// Built on the first call and kept, so addLabel and dropLabel work from the same row.
const bite_eating::LabelDrop& BaconHam_Level3::labelDrop() {
    static const bite_eating::LabelDrop drop{"drag_to_eat.png", 950, 1.0f, 0.5f, 200, 220, 180, 12};
    return drop;
}

void BaconHam_Level3::addSprites() {
    mealPlate = kitchen::addPicture(*this, "bacon_plate.png", "mealPlate", design(512, 195), 1.4f * baseScale, 0);
    for (std::size_t i = 0; i < mealItems.size(); ++i) {
        // The plate's own scale applies on top: 0.7 * 1.4 = 0.98 of baseScale on screen.
        mealItems[i] = kitchen::addPicture(*mealPlate, isBacon(i) ? kBacon : kHam, "mealItems" + std::to_string(i),
                                           kItemPlaces[i], 0.7f, 1);
        mealItems[i]->setTag(0);
    }
    tapToEatLabel = bite_eating::addLabel(*this, labelDrop(), mealPlate->getPositionX());
    TouchStatus(false);
    bite_eating::dropLabel(*this, tapToEatLabel, mealPlate, labelDrop());
}

void BaconHam_Level3::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    const engine::Vec2 onPlate = kitchen::firstTouchIn(mealPlate, touches);
    // Overlapping items each answer; the highest index is held.
    for (std::size_t i = 0; i < mealItems.size(); ++i) {
        engine::Sprite* item = mealItems[i];
        // The boxes are in the plate's coordinates, hence onPlate and not touchPoint. An eaten
        // item is passed over even while its bites are still playing.
        if (item->getTag() == kEatenTag || !item->getBoundingBox().containsPoint(onPlate)) continue;
        if (tapToEatLabel) tapToEatLabel->setVisible(false);
        kitchen::playOnce("tool_pick_up.mp3");
        heldItem = static_cast<int>(i);
    }
}

void BaconHam_Level3::onTouchesMoved(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    const engine::Vec2 onPlate = kitchen::firstTouchIn(mealPlate, touches);
    kitchen::logPoint("nodeReadyTray", onPlate);
    if (heldItem >= 0) mealItems[static_cast<std::size_t>(heldItem)]->setPosition(onPlate);
}

// Wherever the finger is lifted, the held item is eaten there.
void BaconHam_Level3::onTouchesEnded(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    kitchen::logPoint("Move", touchPoint);
    if (heldItem >= 0) {
        const std::size_t index = static_cast<std::size_t>(heldItem);
        const std::vector<std::string> bites =
            isBacon(index) ? std::vector<std::string>{"bacon_fry_eat1.png", "bacon_fry_eat2.png", "bacon_fry_eat3.png"}
                           : std::vector<std::string>{"bacon_ham_eat1.png", "bacon_ham_eat2.png", "bacon_ham_eat3.png"};
        engine::Sprite* item = mealItems[index];
        // Marked before the animation starts, so the item counts below at once and cannot be
        // picked up a second time.
        item->setTag(kEatenTag);
        item->runAction(engine::sequence(engine::callFunc([this] { DelaySound(5); }), engine::animate(bites, 0.5f),
                                         engine::callFunc([this] { DelaySound(99); }), engine::delayTime(0.25f),
                                         engine::hide()));
    }
    int eaten = 0;
    for (const engine::Sprite* item : mealItems) eaten += item->getTag() == kEatenTag;
    // Tested for exactly two: a third item gives 3 and makes no call. A touch that held nothing
    // can end while the count is still 2, so DelayTask checks that Next is hidden before revealing
    // it.
    if (eaten == 2) DelayTask(1);
    heldItem = -1;
}

void BaconHam_Level3::DelayTask(int stage) {
    if (stage == 1 && nextButton && !nextButton->isVisible()) revealNextButtonWithInput(*this);
    if (stage == 2) ScreenManager::onPhoto();
}

// The whole plate, uneaten, with the title: only in the photo, never on screen.
void BaconHam_Level3::GeneratingRenderTexture() {
    auto restore = [this] {
        for (std::size_t i = 0; i < mealItems.size(); ++i) {
            engine::Sprite* item = mealItems[i];
            item->setTexture(isBacon(i) ? kBacon : kHam);
            item->setVisible(true);
            const engine::Vec2 place = kItemPlaces[i];
            // Puts dragged items back in place; the first ham, at x = 222, goes to 237.
            item->setPosition(isBacon(i) ? place : engine::Vec2(place.x + kPhotoHamShift, place.y));
        }
        mealPlate->setVisible(true);
        if (menuBar) menuBar->setVisible(false);
    };
    // Brings back the bar and hides the eaten items again, known by their tag; pictures and places
    // stay as restore set them.
    auto undo = [this] {
        if (menuBar) menuBar->setVisible(true);
        for (engine::Sprite* item : mealItems)
            if (item->getTag() == kEatenTag) item->setVisible(false);
    };
    bite_eating::takeCameraPhoto(*this, {mealPlate}, restore, undo, [this] { DelayTask(2); });
}
