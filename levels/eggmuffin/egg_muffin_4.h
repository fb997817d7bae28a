#pragma once
#include <array>
#include <memory>

#include "levels/eggmuffin/eggmuffin_dish.h"
#include "levels/kitchen/oven_knobs.h"
#include "levels/kitchen/tool_handover.h"

// Egg-muffin step 4: bake. The mould with its six filled cups goes into the oven (the
// kitchen's oven with this step's values); the cups inside change picture twice while they
// bake, and Next leads to step 5.
class Egg_Muffin_4 : public eggmuffin_dish::NextDisablingStep {
public:
    static const kitchen::HandOverRow kHandOver;
    static const kitchen::OvenRow kOven;
    static constexpr const char* kName = "Egg_Muffin_4";
    static std::shared_ptr<engine::Scene> createScene();
    Egg_Muffin_4();
    ~Egg_Muffin_4() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;
    // 3 and 4: the cups in the oven take their first and second baked pictures.
    void DelayTask(int n) override;

    kitchen::ToolHandOver handOver;  // isToolHeld, phaseCount, touchPoint, hintHand, dropTarget
    kitchen::OvenKnobs oven;
    std::array<engine::Sprite*, 6> cupsOut{};  // cup 1 first
    std::array<engine::Sprite*, 6> cupsIn{};
    engine::Sprite* mouldCentreOut = nullptr;
    engine::Sprite* mouldFrontOut = nullptr;
    engine::Sprite* mouldCentreIn = nullptr;
    engine::Sprite* mouldFrontIn = nullptr;
    engine::Sprite* table = nullptr;

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void ToolEntry() override;
};
