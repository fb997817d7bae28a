#pragma once
#include <array>
#include <memory>

#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/oven_knobs.h"
#include "levels/kitchen/tool_handover.h"

// Croissant step 4: bake. The plate with the two croissants goes into the oven (the kitchen's
// oven with this step's values); after the bake the croissants inside are golden and Next
// leads to step 5.
class Croissant_Level4 : public kitchen::KitchenStep {
public:
    static const kitchen::HandOverRow kHandOver;
    static const kitchen::OvenRow kOven;
    static constexpr const char* kName = "Croissant_Level4";
    static std::shared_ptr<engine::Scene> createScene();
    Croissant_Level4();
    ~Croissant_Level4() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;
    // The frame's Next press, which here also disables the button.
    void onNextLevel(engine::Node* sender) override;
    // 3: both croissants in the oven are baked; 4 nothing.
    void DelayTask(int n) override;

    kitchen::ToolHandOver handOver;  // isToolHeld, phaseCount, touchPoint, hintHand, dropTarget
    kitchen::OvenKnobs oven;
    std::array<engine::Sprite*, 3> croissantsOut{};  // 1, 2
    std::array<engine::Sprite*, 3> croissantsIn{};

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void ToolEntry() override;
};
