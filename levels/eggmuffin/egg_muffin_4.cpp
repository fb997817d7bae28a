#include "levels/eggmuffin/egg_muffin_4.h"

std::shared_ptr<engine::Scene> Egg_Muffin_4::createScene() { return createStepScene<Egg_Muffin_4>(); }

std::shared_ptr<Egg_Muffin_4> Egg_Muffin_4::create() { return createStep<Egg_Muffin_4>(); }

Egg_Muffin_4::Egg_Muffin_4() : LevelFrame(kStep) {}

Egg_Muffin_4::~Egg_Muffin_4() = default;

bool Egg_Muffin_4::init() { return setUpStep({"crossiant_bg.png", 434.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Egg_Muffin_4::addSprites() {}
