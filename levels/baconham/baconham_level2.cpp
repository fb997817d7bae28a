#include "levels/baconham/baconham_level2.h"

std::shared_ptr<engine::Scene> BaconHam_Level2::createScene() { return createStepScene<BaconHam_Level2>(); }

std::shared_ptr<BaconHam_Level2> BaconHam_Level2::create() { return createStep<BaconHam_Level2>(); }

BaconHam_Level2::BaconHam_Level2() : LevelFrame(kStep) {}

BaconHam_Level2::~BaconHam_Level2() = default;

bool BaconHam_Level2::init() { return setUpStep({"breakfast_ham_bg.png", 319.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void BaconHam_Level2::addSprites() {}
