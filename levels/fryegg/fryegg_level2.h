#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Fried-egg step 2: eat, then the photo.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class FryEgg_Level2 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::F2;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<FryEgg_Level2> create();
    FryEgg_Level2();
    ~FryEgg_Level2() override;
    bool init() override;

protected:
    void addSprites() override;
};
