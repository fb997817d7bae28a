#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Egg-muffin step 5: eat with a sauce, then the photo.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Egg_Muffin_5 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::E5;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Egg_Muffin_5> create();
    Egg_Muffin_5();
    ~Egg_Muffin_5() override;
    bool init() override;

protected:
    void addSprites() override;
};
