#pragma once
#include <array>
#include <memory>

#include "engine/grid.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "levels/kitchen/egg_crack.h"
#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/stir_counter.h"
#include "levels/kitchen/pour_action.h"
#include "levels/kitchen/tool_handover.h"

// Egg-muffin step 1: the batter. A flour bag and a milk carton come in one after the other,
// are tapped open, dragged onto the bowl and pour themselves in; then a tray of three eggs:
// each egg is dragged onto the bowl and cracked there by a tap; last the whisk stirs the
// batter through five stages and the Next button leads to step 2. Four tasks of the tool
// hand-over (toolPhase 1 flour, 2 milk, 3 eggs, 4 stir); each ingredient ticks the note.
class Egg_Muffin_1 : public kitchen::KitchenStep {
public:
    static const kitchen::HandOverRow kHandOver;
    static const kitchen::PourRow kFlourPour, kMilkPour;
    static const kitchen::EggCrackRow kEggs;
    static const kitchen::StirRow kStir;
    static constexpr const char* kName = "Egg_Muffin_1";
    static constexpr int kEggTask = 3;
    static constexpr int kStirTask = 4;
    static std::shared_ptr<engine::Scene> createScene();
    Egg_Muffin_1();
    ~Egg_Muffin_1() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    void HandIndication();
    void TapCommonAction();
    // The finished task's recipe tick, with a sparkle on the ingredients button.
    void NotesAction();
    // 2: the current tool's closed picture; other codes nothing.
    void DelayTask(int code) override;

    // The tool of a task (flour bag, milk carton, egg tray, whisk), or null.
    engine::Sprite* toolOf(int task) const;

    // --- dish members ---
    kitchen::ToolHandOver handOver;  // isToolHeld, phaseCount (eggs placed), touchPoint, hintHand, dropTarget
    kitchen::EggCrack eggCrack;      // eggSlot
    kitchen::StirCounter stirCounter;
    int stirStage = 0;
    engine::Vec2 trayPoint;  // the touch in the tray's space (touch began)
    std::array<engine::Vec2, kitchen::kTrayEggs> Egg_Crack_Pos{};  // bowl node points
    std::array<engine::Vec2, kitchen::kTrayEggs> Egg_Tray_Pos{};   // layer points

    engine::Sprite* tableTop = nullptr;
    engine::Sprite* bowlBack = nullptr;
    engine::Sprite* bowlFront = nullptr;
    std::array<engine::Sprite*, kitchen::kTrayEggs> crackedEggs{};
    engine::Sprite* crackEgg = nullptr;
    engine::GridNode* eggMixGrid = nullptr;
    engine::Sprite* eggMix = nullptr;
    engine::Sprite* flourLayer = nullptr;
    engine::Sprite* milkLayer = nullptr;
    engine::GridNode* bowlGrid = nullptr;
    engine::Sprite* batterPicture = nullptr;
    engine::Sprite* eggTray = nullptr;
    std::array<engine::Sprite*, kitchen::kTrayEggs> trayEggs{};
    engine::Sprite* heldEgg = nullptr;
    engine::Sprite* flourBag = nullptr;
    engine::ParticleSystem* flourStream = nullptr;
    engine::Sprite* milkCarton = nullptr;
    engine::ParticleSystem* milkStream = nullptr;
    engine::Sprite* whisk = nullptr;

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void ToolEntry() override;

private:
    void drop(int task);
    void eggCracked(int count);
    void stirred(kitchen::StirCounter::Stroke stroke);
    engine::Vec2 restOf(int task) const;
};
