#pragma once
#include <memory>

#include "levels/kitchen/kitchen_step.h"

// Croissant step 2: roll, butter, fold and cut the sheet.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Croissant_Level2 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Croissant_Level2";
    static std::shared_ptr<engine::Scene> createScene();
    Croissant_Level2();
    ~Croissant_Level2() override;

protected:
    void addSprites() override;
};
