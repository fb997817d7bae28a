#include "levels/fryegg/fryegg_level1.h"

#include "levels/kitchen/step_setup.h"

std::shared_ptr<engine::Scene> FryEgg_Level1::createScene() { return createStepScene<FryEgg_Level1>(); }

std::shared_ptr<FryEgg_Level1> FryEgg_Level1::create() { return createStep<FryEgg_Level1>(); }

FryEgg_Level1::FryEgg_Level1() : LevelFrame(kStep) {}

FryEgg_Level1::~FryEgg_Level1() = default;

bool FryEgg_Level1::init() { return setUpStep(kitchen::kitchenOf(kStep)); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void FryEgg_Level1::addSprites() {}
