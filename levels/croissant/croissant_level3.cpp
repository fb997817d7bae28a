#include "levels/croissant/croissant_level3.h"

std::shared_ptr<engine::Scene> Croissant_Level3::createScene() { return createStepScene<Croissant_Level3>(); }

std::shared_ptr<Croissant_Level3> Croissant_Level3::create() { return createStep<Croissant_Level3>(); }

Croissant_Level3::Croissant_Level3() : LevelFrame(kStep) {}

Croissant_Level3::~Croissant_Level3() = default;

bool Croissant_Level3::init() { return setUpStep({"crossiant_bg.png", 499.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Croissant_Level3::addSprites() {}
