#include "levels/eggmuffin/egg_muffin_5.h"

std::shared_ptr<engine::Scene> Egg_Muffin_5::createScene() { return createStepScene<Egg_Muffin_5>(); }

std::shared_ptr<Egg_Muffin_5> Egg_Muffin_5::create() { return createStep<Egg_Muffin_5>(); }

Egg_Muffin_5::Egg_Muffin_5() : LevelFrame(kStep) {}

Egg_Muffin_5::~Egg_Muffin_5() = default;

bool Egg_Muffin_5::init() { return setUpStep({"crossiant_bg.png", 0.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Egg_Muffin_5::addSprites() {}
