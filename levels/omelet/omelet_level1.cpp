#include "levels/omelet/omelet_level1.h"

std::shared_ptr<engine::Scene> Omelet_Level1::createScene() { return createStepScene<Omelet_Level1>(); }

std::shared_ptr<Omelet_Level1> Omelet_Level1::create() { return createStep<Omelet_Level1>(); }

Omelet_Level1::Omelet_Level1() : LevelFrame(kStep) {}

Omelet_Level1::~Omelet_Level1() = default;

bool Omelet_Level1::init() { return setUpStep({"scene1_bg.png", 281.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Omelet_Level1::addSprites() {}
