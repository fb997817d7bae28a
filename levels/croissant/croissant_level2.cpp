#include "levels/croissant/croissant_level2.h"

std::shared_ptr<engine::Scene> Croissant_Level2::createScene() { return createStepScene<Croissant_Level2>(); }

std::shared_ptr<Croissant_Level2> Croissant_Level2::create() { return createStep<Croissant_Level2>(); }

Croissant_Level2::Croissant_Level2() : LevelFrame(kStep) {}

Croissant_Level2::~Croissant_Level2() = default;

bool Croissant_Level2::init() { return setUpStep({"crossiant_bg.png", 510.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Croissant_Level2::addSprites() {}
