#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Egg-muffin step 2: add the chopped vegetables and stir.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Egg_Muffin_2 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::E2;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Egg_Muffin_2> create();
    Egg_Muffin_2();
    ~Egg_Muffin_2() override;
    bool init() override;

protected:
    void addSprites() override;
};
