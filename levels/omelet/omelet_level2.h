#pragma once
#include <memory>

#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "levels/kitchen/cook_timer.h"
#include "levels/kitchen/gas_stove.h"
#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/tool_handover.h"

// Omelet step 2: light the stove, oil the pan with two spoonfuls, slide butter into it, pour
// the beaten eggs, wait while they cook, put the flame out and lift the omelet onto a plate;
// the Next button then leads to step 3. Six tasks of the tool hand-over (toolPhase 1 pan and
// stove, 2 oil, 3 butter, 4 eggs, 5 cooking and the knob, 6 plating).
class Omelet_Level2 : public kitchen::KitchenStep {
public:
    static const kitchen::CookTimerRow kCookTimer;
    static const kitchen::StoveRow kStove;
    static const kitchen::HandOverRow kHandOver;
    static constexpr const char* kName = "Omelet_Level2";
    static std::shared_ptr<engine::Scene> createScene();
    Omelet_Level2();
    ~Omelet_Level2() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    void HandIndication();
    void TapCommonAction();
    // The cooking timer (BackOmelet every 0.5 s).
    void StartAction();

    // --- dish members ---
    kitchen::ToolHandOver handOver;  // toolPhase (the frame's), phaseCount (spoonfuls), isToolHeld, touchPoint
    kitchen::GasStove stove;         // stoveBody, stoveFlame, stoveFront, knob
    kitchen::CookTimer cookTimer;    // its ticks are cookTicks
    engine::Vec2 stoveTouch;         // the touch in the stove's coordinates (the knob test)
    engine::Vec2 spatulaTouch;       // the touch in the spatula's coordinates (the release log)
    int tickIndex = 0;               // recipe ticks shown by this step

    engine::Sprite* panBack = nullptr;
    engine::Sprite* panOil = nullptr;
    engine::Sprite* panButter = nullptr;
    engine::Sprite* panEggs = nullptr;
    engine::ParticleSystem* steam = nullptr;
    engine::Sprite* panFront = nullptr;
    engine::Sprite* oilBowl = nullptr;
    engine::Sprite* spoon = nullptr;
    engine::Sprite* spoonOil = nullptr;
    engine::Sprite* oilDrip = nullptr;
    engine::Sprite* bowlOil = nullptr;
    engine::Sprite* oilBowlFront = nullptr;
    engine::Sprite* butterPlate = nullptr;
    engine::Sprite* plateButter = nullptr;
    engine::Sprite* mixingBowl = nullptr;
    engine::Sprite* bowlMix = nullptr;
    engine::Sprite* bowlFront = nullptr;
    engine::Sprite* eggStream = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Sprite* plateOmelet = nullptr;
    engine::Sprite* spatula = nullptr;
    engine::Sprite* spatulaOmelet = nullptr;

protected:
    void addSprites() override;
    void ToolEntry() override;
    void BoardAction() override;

private:
    engine::Sprite* heldTool() const;
    engine::Node* hintedTool() const;
    void startDrop(engine::Sprite* tool);
    void dipSpoon();
    void pourOil();
    void dropButter();
    void pourEggs();
    void scoopOmelet();
    void plateTheOmelet();
    void burstInPan();
};
