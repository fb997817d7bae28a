#pragma once
#include <memory>

#include "levels/kitchen/kitchen_step.h"

// Egg-muffin step 2: add the chopped vegetables and stir.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Egg_Muffin_2 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Egg_Muffin_2";
    static std::shared_ptr<engine::Scene> createScene();
    Egg_Muffin_2();
    ~Egg_Muffin_2() override;

protected:
    void addSprites() override;
    void dressBurst(Burst burst, engine::ParticleSystem& system) override;
};
