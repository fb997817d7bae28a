#include "levels/fryegg/fryegg_level2.h"

#include "levels/kitchen/step_setup.h"

std::shared_ptr<engine::Scene> FryEgg_Level2::createScene() { return createStepScene<FryEgg_Level2>(); }

std::shared_ptr<FryEgg_Level2> FryEgg_Level2::create() { return createStep<FryEgg_Level2>(); }

FryEgg_Level2::FryEgg_Level2() : LevelFrame(kStep) {}

FryEgg_Level2::~FryEgg_Level2() = default;

bool FryEgg_Level2::init() { return setUpStep(kitchen::kitchenOf(kStep)); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void FryEgg_Level2::addSprites() {}
