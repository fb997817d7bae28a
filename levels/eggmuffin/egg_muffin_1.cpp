#include "levels/eggmuffin/egg_muffin_1.h"

std::shared_ptr<engine::Scene> Egg_Muffin_1::createScene() { return createStepScene<Egg_Muffin_1>(); }

std::shared_ptr<Egg_Muffin_1> Egg_Muffin_1::create() { return createStep<Egg_Muffin_1>(); }

Egg_Muffin_1::Egg_Muffin_1() : LevelFrame(kStep) {}

Egg_Muffin_1::~Egg_Muffin_1() = default;

bool Egg_Muffin_1::init() { return setUpStep({"crossiant_bg.png", 291.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Egg_Muffin_1::addSprites() {}
