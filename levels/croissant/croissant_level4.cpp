#include "levels/croissant/croissant_level4.h"

std::shared_ptr<engine::Scene> Croissant_Level4::createScene() { return createStepScene<Croissant_Level4>(); }

std::shared_ptr<Croissant_Level4> Croissant_Level4::create() { return createStep<Croissant_Level4>(); }

Croissant_Level4::Croissant_Level4() : LevelFrame(kStep) {}

Croissant_Level4::~Croissant_Level4() = default;

bool Croissant_Level4::init() { return setUpStep({"crossiant_bg.png", 701.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Croissant_Level4::addSprites() {}
