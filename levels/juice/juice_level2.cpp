#include "levels/juice/juice_level2.h"

std::shared_ptr<engine::Scene> Juice_Level2::createScene() { return createStepScene<Juice_Level2>(); }

std::shared_ptr<Juice_Level2> Juice_Level2::create() { return createStep<Juice_Level2>(); }

Juice_Level2::Juice_Level2() : LevelFrame(kStep) {}

Juice_Level2::~Juice_Level2() = default;

bool Juice_Level2::init() { return setUpStep({"scene1_bg.png", 512.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Juice_Level2::addSprites() {}
