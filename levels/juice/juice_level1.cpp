#include "levels/juice/juice_level1.h"

std::shared_ptr<engine::Scene> Juice_Level1::createScene() { return createStepScene<Juice_Level1>(); }

std::shared_ptr<Juice_Level1> Juice_Level1::create() { return createStep<Juice_Level1>(); }

Juice_Level1::Juice_Level1() : LevelFrame(kStep) {}

Juice_Level1::~Juice_Level1() = default;

bool Juice_Level1::init() { return setUpStep({"scene1_bg.png", 512.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Juice_Level1::addSprites() {}
