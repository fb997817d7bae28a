#include "levels/cornflakes/cornflakes_level2.h"

#include "levels/kitchen/step_setup.h"

std::shared_ptr<engine::Scene> CornFlakes_Level2::createScene() { return createStepScene<CornFlakes_Level2>(); }

std::shared_ptr<CornFlakes_Level2> CornFlakes_Level2::create() { return createStep<CornFlakes_Level2>(); }

CornFlakes_Level2::CornFlakes_Level2() : LevelFrame(kStep) {}

CornFlakes_Level2::~CornFlakes_Level2() = default;

bool CornFlakes_Level2::init() { return setUpStep(kitchen::kitchenOf(kStep)); }

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void CornFlakes_Level2::addSprites() {}
