#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Croissant step 3: shape two croissants with toppings (the scene is played once per croissant).
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Croissant_Level3 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::R3;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Croissant_Level3> create();
    Croissant_Level3();
    ~Croissant_Level3() override;
    bool init() override;

protected:
    void addSprites() override;
};
