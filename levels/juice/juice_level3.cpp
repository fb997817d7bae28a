#include "levels/juice/juice_level3.h"

std::shared_ptr<engine::Scene> Juice_Level3::createScene() { return createStepScene<Juice_Level3>(); }

std::shared_ptr<Juice_Level3> Juice_Level3::create() { return createStep<Juice_Level3>(); }

Juice_Level3::Juice_Level3() : LevelFrame(kStep) {}

Juice_Level3::~Juice_Level3() = default;

bool Juice_Level3::init() { return setUpStep({"scene1_bg.png", 512.0f}); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Juice_Level3::addSprites() {}
