#include "levels/eggmuffin/egg_muffin_2.h"

std::shared_ptr<engine::Scene> Egg_Muffin_2::createScene() { return createStepScene<Egg_Muffin_2>(); }

std::shared_ptr<Egg_Muffin_2> Egg_Muffin_2::create() { return createStep<Egg_Muffin_2>(); }

Egg_Muffin_2::Egg_Muffin_2() : LevelFrame(kStep) {}

Egg_Muffin_2::~Egg_Muffin_2() = default;

bool Egg_Muffin_2::init() { return setUpStep({"crossiant_bg.png", 0.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Egg_Muffin_2::addSprites() {}
