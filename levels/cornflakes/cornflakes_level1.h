#pragma once
#include <array>
#include <memory>

#include "engine/grid.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "levels/kitchen/cook_timer.h"
#include "levels/kitchen/gas_stove.h"
#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/pour_action.h"
#include "levels/kitchen/spread_reveal.h"
#include "levels/kitchen/stir_counter.h"
#include "levels/kitchen/tool_handover.h"

// Corn-flakes step 1: light the stove, pour water, chocolate flakes and sugar into the pan,
// stir twenty strokes, let the mixture cook, then scoop it onto the colander and spread it
// until the flakes show; the Next button then leads to step 2. Six tasks of the tool hand-over
// (toolPhase 1 stove, 2 water, 3 flakes, 4 sugar, 5 stirring and cooking, 6 spreading).
class CornFlakes_Level1 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "CornFlakes_Level1";
    static std::shared_ptr<engine::Scene> createScene();
    static const kitchen::CookTimerRow kCookTimer;
    static const kitchen::StoveRow kStove;
    static const kitchen::StirRow kStir;
    static const kitchen::HandOverRow kHandOver;
    static const kitchen::PourRow kWaterPour;
    static const kitchen::PourRow kFlakesPour;
    static const kitchen::PourRow kSugarPour;
    static const kitchen::SpreadRow kSpread;
    static constexpr int kFlakes = 34;
    static constexpr int kCheckPoints = 10;
    // The flakes in the colander, in its inner picture's coordinates (from 1; [0] unused).
    static const std::array<engine::Vec2, kFlakes + 1> Cornflake_Pos;
    CornFlakes_Level1();
    ~CornFlakes_Level1() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    void HandIndication();
    void TapCommonAction();
    // The cooking wait (BackCorn every 0.5 s).
    void StartAction();
    // The kitchen with the mixture laid on the colander, frozen over the live scene.
    void GeneratingRenderTexture();

    // --- dish members ---
    kitchen::ToolHandOver handOver;  // toolPhase (the frame's), phaseCount (strokes; the spoon's load), isToolHeld
    kitchen::GasStove stove;         // stoveBody, stoveFlame, stoveFront, knob
    kitchen::StirCounter stirCounter;
    kitchen::CookTimer cookTimer;    // its ticks are the cooking's timerCount
    kitchen::SpreadReveal spread;    // its count is the spreading's timerCount
    int tickIndex = 0;               // recipe ticks shown by this step
    engine::Vec2 stoveTouch;         // the touch in the stove's coordinates (the knob test)
    engine::Vec2 noteTouch;          // the touch in the dish note's coordinates (the release log)

    engine::Sprite* panBack = nullptr;
    engine::GridNode* waterGrid = nullptr;
    engine::Sprite* panContent = nullptr;
    engine::GridNode* chocolateGrid = nullptr;
    engine::Sprite* chocolateLayer = nullptr;
    engine::GridNode* sugarGrid = nullptr;
    engine::Sprite* sugarLayer = nullptr;
    engine::Sprite* panFront = nullptr;
    engine::Sprite* waterJug = nullptr;
    engine::ProgressTimer* jugWater = nullptr;
    engine::ProgressTimer* jugWaterPour = nullptr;
    engine::ParticleSystem* jugStream = nullptr;
    engine::Sprite* jugFront = nullptr;
    engine::Sprite* flakesBox = nullptr;
    engine::ParticleSystem* flakesStream = nullptr;
    engine::Sprite* sugarJar = nullptr;
    engine::ProgressTimer* jarSugar = nullptr;
    engine::ParticleSystem* sugarStream = nullptr;
    engine::Sprite* jarFront = nullptr;
    engine::Sprite* jarLid = nullptr;
    engine::Sprite* spoon = nullptr;
    engine::Sprite* spoonLoad = nullptr;
    engine::Sprite* colander = nullptr;
    engine::Sprite* colanderFull = nullptr;
    engine::Sprite* colanderInner = nullptr;
    engine::Sprite* spreadLayer = nullptr;
    std::array<engine::Sprite*, kFlakes + 1> cornFlakes{};               // 1 to 34
    std::array<engine::Sprite*, kCheckPoints + 1> spreadCheckPoints{};   // 1 to 10
    engine::Sprite* eraseBrush = nullptr;
    engine::RenderTexture* snapshotTexture = nullptr;

protected:
    void addSprites() override;
    void startKitchen() override;
    void ToolEntry() override;
    void BoardAction() override;

private:
    engine::Sprite* pouringTool() const;
    void pourInto(engine::Sprite* tool);
    void moveSpoon();
    void scoop();
    void lay();
    void flyFlakes();
    void finishSpreading();
};
