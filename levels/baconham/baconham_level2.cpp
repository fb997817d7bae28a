#include "levels/baconham/baconham_level2.h"

#include "levels/kitchen/step_setup.h"

std::shared_ptr<engine::Scene> BaconHam_Level2::createScene() { return createStepScene<BaconHam_Level2>(); }

std::shared_ptr<BaconHam_Level2> BaconHam_Level2::create() { return createStep<BaconHam_Level2>(); }

BaconHam_Level2::BaconHam_Level2() : LevelFrame(kStep) {}

BaconHam_Level2::~BaconHam_Level2() = default;

bool BaconHam_Level2::init() { return setUpStep(kitchen::kitchenOf(kStep)); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void BaconHam_Level2::addSprites() {}
