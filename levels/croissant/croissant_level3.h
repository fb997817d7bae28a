#pragma once
#include <array>
#include <memory>

#include "engine/sprite.h"
#include "levels/kitchen/choice_scroller.h"
#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/tool_handover.h"

// Croissant step 3: shape two croissants with toppings (the scene is played once per
// croissant). Four tasks of the tool hand-over: 1 the cutter cuts a triangle, 2 a topping is
// chosen from three lists (every second item locked behind a video), 3 four taps on the
// pulsing hints roll the triangle up, 4 the croissant is dragged onto the plate. The first
// croissant replays the scene; after the second, Next leads to step 4.
class Croissant_Level3 : public kitchen::KitchenStep {
public:
    static const kitchen::HandOverRow kHandOver;
    static constexpr const char* kName = "Croissant_Level3";
    static std::shared_ptr<engine::Scene> createScene();
    Croissant_Level3();
    ~Croissant_Level3() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    void HandIndication();
    void TapCommonAction();
    void btnAction(engine::Node* sender);
    void FruitChange(engine::Node* sender);
    void VegetableChange(engine::Node* sender);
    void MeatChange(engine::Node* sender);
    // 1: the end of the cut; other values nothing.
    void DelayTask(int n) override;

    // --- dish members ---
    kitchen::ToolHandOver handOver;  // isToolHeld, phaseCount, touchPoint, hintHand, dropTarget
    ChoiceScroller scroller;
    int rollHintIndex = 0;
    bool toppingChosen = false;
    int fruitChoice = 0;
    int vegetableChoice = 0;
    int meatChoice = 0;
    engine::Vec2 plateTouchPoint;
    std::array<engine::Vec2, 3> toppingPoints{};

    engine::Sprite* doughPiece = nullptr;
    engine::Sprite* doughOffcut = nullptr;
    engine::Sprite* rollOverlay = nullptr;
    std::array<std::array<engine::Sprite*, 3>, 3> toppingPieces{};  // [category - 1][piece]
    engine::Sprite* doughCutter = nullptr;
    std::array<engine::Sprite*, 5> rollTargets{};  // 1 to 4
    std::array<engine::Sprite*, 5> rollHints{};
    engine::Sprite* servingPlate = nullptr;
    std::array<engine::Sprite*, 3> plateCroissants{};  // 1, 2
    engine::Sprite* rolledCroissant = nullptr;

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void ToolEntry() override;
    // Played twice: the second time (RollCount 1) it opens no note and brings its tools in at once.
    bool isReplay() const override;
    void runOwnStartHook() override;
    void leaveOwnWay(int which) override;

private:
    void cut();
    void choose(int category, int item);
    void rollTap(int target);
    void plate();
};
