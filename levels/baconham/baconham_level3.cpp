#include "levels/baconham/baconham_level3.h"

#include "levels/kitchen/step_setup.h"

std::shared_ptr<engine::Scene> BaconHam_Level3::createScene() { return createStepScene<BaconHam_Level3>(); }

std::shared_ptr<BaconHam_Level3> BaconHam_Level3::create() { return createStep<BaconHam_Level3>(); }

BaconHam_Level3::BaconHam_Level3() : LevelFrame(kStep) {}

BaconHam_Level3::~BaconHam_Level3() = default;

bool BaconHam_Level3::init() { return setUpStep(kitchen::kitchenOf(kStep)); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void BaconHam_Level3::addSprites() {}
