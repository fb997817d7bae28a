#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Fried-egg step 1: pick a mould, butter the pan, fry the egg and bacon, plate it.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class FryEgg_Level1 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::F1;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<FryEgg_Level1> create();
    FryEgg_Level1();
    ~FryEgg_Level1() override;
    bool init() override;

protected:
    void addSprites() override;
};
