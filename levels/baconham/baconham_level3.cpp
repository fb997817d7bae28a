#include "levels/baconham/baconham_level3.h"

#include "app/step_registry.h"
#include "levels/baconham/baconham_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace baconham_dish;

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

}  // namespace

std::shared_ptr<engine::Scene> BaconHam_Level3::createScene() { return createStepScene<BaconHam_Level3>(); }

BaconHam_Level3::BaconHam_Level3() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

BaconHam_Level3::~BaconHam_Level3() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void BaconHam_Level3::addSprites() {}
