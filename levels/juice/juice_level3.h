#pragma once
#include <memory>

#include "levels/kitchen/kitchen_step.h"

// Juice step 3: pour, pick a straw and drink.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Juice_Level3 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Juice_Level3";
    static std::shared_ptr<engine::Scene> createScene();
    Juice_Level3();
    ~Juice_Level3() override;

    engine::Sprite* servingGlass = nullptr;
    engine::Node* glassJuice = nullptr;
    engine::Node* glassJuiceShade = nullptr;
    bool sipping = false;  // the finger holds the straw
    bool drinkFinished = false;

protected:
    void addSprites() override;
    void pollStep() override;

private:
    void drainGlass();
};
