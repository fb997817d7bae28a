#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Egg-muffin step 4: bake in the oven.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Egg_Muffin_4 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::E4;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Egg_Muffin_4> create();
    Egg_Muffin_4();
    ~Egg_Muffin_4() override;
    bool init() override;

protected:
    void addSprites() override;
};
