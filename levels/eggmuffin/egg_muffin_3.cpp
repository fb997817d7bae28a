#include "levels/eggmuffin/egg_muffin_3.h"

std::shared_ptr<engine::Scene> Egg_Muffin_3::createScene() { return createStepScene<Egg_Muffin_3>(); }

std::shared_ptr<Egg_Muffin_3> Egg_Muffin_3::create() { return createStep<Egg_Muffin_3>(); }

Egg_Muffin_3::Egg_Muffin_3() : LevelFrame(kStep) {}

Egg_Muffin_3::~Egg_Muffin_3() = default;

bool Egg_Muffin_3::init() { return setUpStep({"crossiant_bg.png", 640.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Egg_Muffin_3::addSprites() {}
