#pragma once
#include <memory>

#include "levels/kitchen/kitchen_step.h"

// Croissant step 5: serve with plate and sauce, eat, then the photo.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Croissant_Level5 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Croissant_Level5";
    static std::shared_ptr<engine::Scene> createScene();
    Croissant_Level5();
    ~Croissant_Level5() override;

protected:
    void addSprites() override;
    void leaveOwnWay(int which) override;
};
