#include "levels/baconham/baconham_level1.h"

#include "levels/kitchen/step_setup.h"

std::shared_ptr<engine::Scene> BaconHam_Level1::createScene() { return createStepScene<BaconHam_Level1>(); }

std::shared_ptr<BaconHam_Level1> BaconHam_Level1::create() { return createStep<BaconHam_Level1>(); }

BaconHam_Level1::BaconHam_Level1() : LevelFrame(kStep) {}

BaconHam_Level1::~BaconHam_Level1() = default;

bool BaconHam_Level1::init() { return setUpStep(kitchen::kitchenOf(kStep)); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void BaconHam_Level1::addSprites() {}
