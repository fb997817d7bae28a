#include "levels/omelet/omelet_level4.h"

std::shared_ptr<engine::Scene> Omelet_Level4::createScene() { return createStepScene<Omelet_Level4>(); }

std::shared_ptr<Omelet_Level4> Omelet_Level4::create() { return createStep<Omelet_Level4>(); }

Omelet_Level4::Omelet_Level4() : LevelFrame(kStep) {}

Omelet_Level4::~Omelet_Level4() = default;

bool Omelet_Level4::init() { return setUpStep({"scene1_bg.png", 0.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Omelet_Level4::addSprites() {}
