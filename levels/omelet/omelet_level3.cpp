#include "levels/omelet/omelet_level3.h"

std::shared_ptr<engine::Scene> Omelet_Level3::createScene() { return createStepScene<Omelet_Level3>(); }

std::shared_ptr<Omelet_Level3> Omelet_Level3::create() { return createStep<Omelet_Level3>(); }

Omelet_Level3::Omelet_Level3() : LevelFrame(kStep) {}

Omelet_Level3::~Omelet_Level3() = default;

bool Omelet_Level3::init() { return setUpStep({"scene1_bg.png", 0.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Omelet_Level3::addSprites() {}
