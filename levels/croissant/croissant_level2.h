#pragma once
#include <array>
#include <memory>

#include "engine/grid.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/stir_counter.h"
#include "levels/kitchen/tool_handover.h"

// Croissant step 2: roll, butter, fold and cut the sheet. Seven tasks of the tool hand-over:
// 1 a spoon dusts the table and 2 a bowl tips the dough out (both by themselves), 3 the
// player rolls the dough (twelve counted seconds), 4 brings the butter, 5 taps the four
// corners in turn, 6 rolls again (sixty move events) and 7 makes four cuts with the wheel
// cutter; the sheet slides away and Next leads to step 3.
class Croissant_Level2 : public kitchen::KitchenStep {
public:
    static const kitchen::HandOverRow kHandOver;
    static const kitchen::StirRow kFirstRoll;
    static constexpr const char* kName = "Croissant_Level2";
    static constexpr int kSecondRollCount = 60;
    static std::shared_ptr<engine::Scene> createScene();
    Croissant_Level2();
    ~Croissant_Level2() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    void HandIndication();
    void TapCommonAction();
    void CutterAction();
    void DelayTask(int kind) override;

    // --- dish members ---
    kitchen::ToolHandOver handOver;  // isToolHeld, phaseCount, touchPoint, hintHand, dropTarget
    kitchen::StirCounter firstRoll;
    int foldIndex = 0;
    engine::Vec2 plateTouchPoint;

    engine::Sprite* tableTop = nullptr;
    engine::Sprite* flourDust = nullptr;
    engine::Sprite* flourSpoon = nullptr;
    engine::Sprite* spoonFlour = nullptr;
    engine::ParticleSystem* flourStream = nullptr;
    engine::GridNode* doughGrid = nullptr;
    engine::Sprite* doughBall = nullptr;
    engine::Sprite* cuttingUnderlay = nullptr;
    engine::Sprite* finalSheet = nullptr;
    engine::Sprite* doughSheet = nullptr;
    engine::Sprite* doughBowl = nullptr;
    engine::Sprite* bowlDough = nullptr;
    engine::Sprite* rollingPin = nullptr;
    engine::Sprite* butterPlate = nullptr;
    engine::Sprite* butterPat = nullptr;
    std::array<engine::Sprite*, 5> foldCorners{};  // 1 to 4
    std::array<engine::Sprite*, 5> cornerHints{};
    std::array<engine::Sprite*, 5> stripOverlays{};
    engine::Sprite* doughCutter = nullptr;

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void ToolEntry() override;

private:
    void roll();
    void endSecondRoll();
    void dropButter();
    void fold(int corner);
    void burstOnTable();
};
