#include "levels/croissant/croissant_level5.h"

std::shared_ptr<engine::Scene> Croissant_Level5::createScene() { return createStepScene<Croissant_Level5>(); }

std::shared_ptr<Croissant_Level5> Croissant_Level5::create() { return createStep<Croissant_Level5>(); }

Croissant_Level5::Croissant_Level5() : LevelFrame(kStep) {}

Croissant_Level5::~Croissant_Level5() = default;

bool Croissant_Level5::init() { return setUpStep({"crossiant_bg.png", 0.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Croissant_Level5::addSprites() {}
