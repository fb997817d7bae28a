#pragma once
#include <memory>

#include "levels/kitchen/kitchen_step.h"

// Croissant step 3: shape two croissants with toppings (the scene is played once per croissant).
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Croissant_Level3 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Croissant_Level3";
    static std::shared_ptr<engine::Scene> createScene();
    Croissant_Level3();
    ~Croissant_Level3() override;

protected:
    void addSprites() override;
    // Played twice: the second time (RollCount 1) it opens no note and brings its tools in at once.
    bool isReplay() const override;
    void runOwnStartHook() override;
    void leaveOwnWay(int which) override;
};
