#include "levels/croissant/croissant_level1.h"

std::shared_ptr<engine::Scene> Croissant_Level1::createScene() { return createStepScene<Croissant_Level1>(); }

std::shared_ptr<Croissant_Level1> Croissant_Level1::create() { return createStep<Croissant_Level1>(); }

Croissant_Level1::Croissant_Level1() : LevelFrame(kStep) {}

Croissant_Level1::~Croissant_Level1() = default;

bool Croissant_Level1::init() { return setUpStep({"crossiant_bg.png", 291.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Croissant_Level1::addSprites() {}
