#pragma once
#include <array>
#include <memory>

#include "engine/grid.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/stir_counter.h"
#include "levels/kitchen/tool_handover.h"

// Omelet step 1: crack three eggs into the bowl, shake salt and then pepper over them, and
// whisk the bowl twelve strokes; fireworks and the Next button then lead to step 2. Four
// tasks of the tool hand-over (toolPhase 1 eggs, 2 salt, 3 pepper, 4 whisk); the whisk is a
// counted stirring with the bowl waves.
class Omelet_Level1 : public kitchen::KitchenStep {
public:
    static const kitchen::StirRow kStir;
    static const kitchen::HandOverRow kHandOver;
    static constexpr const char* kName = "Omelet_Level1";
    static std::shared_ptr<engine::Scene> createScene();
    Omelet_Level1();
    ~Omelet_Level1() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    void HandIndication();
    void TapCommonAction();
    // 2: the salt shaker's picture back, 3: the pepper shaker's; other numbers nothing.
    void changeTexture(int n);

    // --- dish members ---
    kitchen::ToolHandOver handOver;  // toolPhase (the frame's), phaseCount, isToolHeld, touchPoint, hands, target
    kitchen::StirCounter stirCounter;
    int heldEggIndex = 1;  // the tray egg (1 to 3) the finger carries
    int tickIndex = 0;     // the next recipe tick BoardAction shows
    // Counted from 1 as the eggs are: [0] is unused.
    std::array<engine::Vec2, 4> Egg_Crack_Pos{};  // in the mixing bowl's coordinates
    std::array<engine::Vec2, 4> Egg_Tray_Pos{};   // layer points
    engine::Vec2 trayTouch;  // the touch in the tray's coordinates (the egg test)
    engine::Vec2 noteTouch;  // the touch in the dish note's coordinates (the release log)

    engine::Sprite* mixingBowl = nullptr;
    engine::Sprite* whisk = nullptr;
    engine::Sprite* bowlFront = nullptr;
    std::array<engine::Sprite*, 4> bowlEggs{};  // 1 to 3
    engine::Sprite* crackAnim = nullptr;
    std::array<engine::GridNode*, 3> stirGrids{};  // mixture, salt, pepper
    engine::Sprite* bowlMix = nullptr;
    engine::Sprite* saltLayer = nullptr;
    engine::Sprite* pepperLayer = nullptr;
    engine::Sprite* eggTray = nullptr;
    std::array<engine::Sprite*, 4> trayEggs{};  // 1 to 3
    engine::Sprite* heldEgg = nullptr;
    engine::Sprite* saltShaker = nullptr;
    engine::ParticleSystem* saltParticle = nullptr;
    engine::Sprite* pepperShaker = nullptr;
    engine::ParticleSystem* pepperParticle = nullptr;

protected:
    void addSprites() override;
    void ToolEntry() override;
    void BoardAction() override;

private:
    engine::Node* currentTool() const;
    void crackEgg();
    void pour(engine::Sprite* shaker, engine::ParticleSystem* stream, engine::Sprite* layer, engine::Vec2 pourPoint,
              float streamOn, float streamOff);
    void burstInBowl();
};
