#include "levels/cornflakes/cornflakes_level1.h"

#include "levels/kitchen/step_setup.h"

std::shared_ptr<engine::Scene> CornFlakes_Level1::createScene() { return createStepScene<CornFlakes_Level1>(); }

std::shared_ptr<CornFlakes_Level1> CornFlakes_Level1::create() { return createStep<CornFlakes_Level1>(); }

CornFlakes_Level1::CornFlakes_Level1() : LevelFrame(kStep) {}

CornFlakes_Level1::~CornFlakes_Level1() = default;

bool CornFlakes_Level1::init() { return setUpStep(kitchen::kitchenOf(kStep)); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void CornFlakes_Level1::addSprites() {}
