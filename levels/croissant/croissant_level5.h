#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Croissant step 5: serve with plate and sauce, eat, then the photo.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Croissant_Level5 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::R5;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Croissant_Level5> create();
    Croissant_Level5();
    ~Croissant_Level5() override;
    bool init() override;

protected:
    void addSprites() override;
};
