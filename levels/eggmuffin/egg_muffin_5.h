#pragma once
#include <memory>

#include "app/screen_manager.h"
#include "levels/kitchen/kitchen_step.h"

// Egg-muffin step 5: eat with a sauce, then the photo.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Egg_Muffin_5 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Egg_Muffin_5";
    static std::shared_ptr<engine::Scene> createScene();
    Egg_Muffin_5();
    ~Egg_Muffin_5() override;

protected:
    void addSprites() override;
    void runOwnStartHook() override;
    void leaveOwnWay(int which) override { ScreenManager::onPhoto(); }
};
