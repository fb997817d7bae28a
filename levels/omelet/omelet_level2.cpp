#include "levels/omelet/omelet_level2.h"

std::shared_ptr<engine::Scene> Omelet_Level2::createScene() { return createStepScene<Omelet_Level2>(); }

std::shared_ptr<Omelet_Level2> Omelet_Level2::create() { return createStep<Omelet_Level2>(); }

Omelet_Level2::Omelet_Level2() : LevelFrame(kStep) {}

Omelet_Level2::~Omelet_Level2() = default;

bool Omelet_Level2::init() { return setUpStep({"scene1_bg.png", 319.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Omelet_Level2::addSprites() {}
