#include "levels/omelet/omelet_level5.h"

std::shared_ptr<engine::Scene> Omelet_Level5::createScene() { return createStepScene<Omelet_Level5>(); }

std::shared_ptr<Omelet_Level5> Omelet_Level5::create() { return createStep<Omelet_Level5>(); }

Omelet_Level5::Omelet_Level5() : LevelFrame(kStep) {}

Omelet_Level5::~Omelet_Level5() = default;

bool Omelet_Level5::init() { return setUpStep({"scene1_bg.png", 0.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Omelet_Level5::addSprites() {}
