#pragma once
#include <array>
#include <memory>

#include "engine/grid.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/pour_action.h"
#include "levels/kitchen/stir_counter.h"
#include "levels/kitchen/tool_handover.h"

// Croissant step 1: mix the dough. Six ingredients come in one at a time (flour, sugar, yeast,
// butter, salt, milk); each is tapped open, dragged onto the bowl and pours itself in while
// its layer builds up, with a sparkle, a praise voice and a recipe tick. Then the whisk stirs
// the dough through five stages, the bowl hops to the middle and the Next button leads to
// step 2. Seven tasks of the tool hand-over (toolPhase 1 to 7).
class Croissant_Level1 : public kitchen::KitchenStep {
public:
    static const kitchen::HandOverRow kHandOver;
    static const kitchen::StirRow kStir;
    // The four pours of the plain kind: flour, sugar, yeast, milk.
    static const kitchen::PourRow kFlourPour, kSugarPour, kYeastPour, kMilkPour;
    static constexpr const char* kName = "Croissant_Level1";
    static constexpr int kStirTask = 7;
    static std::shared_ptr<engine::Scene> createScene();
    Croissant_Level1();
    ~Croissant_Level1() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    void HandIndication();
    void TapCommonAction();
    void NotesAction() {}
    // 2: the current tool's closed picture; other codes nothing.
    void DelayTask(int code) override;

    // The tool of a task (1 to 7), or null.
    engine::Sprite* toolOf(int task) const;

    // --- dish members ---
    kitchen::ToolHandOver handOver;  // isToolHeld, phaseCount, touchPoint, hintHand, dropTarget
    kitchen::StirCounter stirCounter;
    int stirStage = 0;
    int tickCounter = 0;
    engine::Vec2 notePoint;

    engine::Sprite* tableTop = nullptr;
    engine::Sprite* bowlBack = nullptr;
    engine::Sprite* bowlFront = nullptr;
    std::array<engine::Sprite*, 6> ingredientLayers{};  // flour, sugar, yeast, butter, salt, milk
    engine::GridNode* bowlGrid = nullptr;
    engine::Sprite* doughPicture = nullptr;
    std::array<engine::Sprite*, 7> tools{};  // flourBag .. whisk, by task - 1
    std::array<engine::ParticleSystem*, 6> streams{};  // flour, sugar, yeast, (none), salt, milk
    engine::Sprite* butterPiece = nullptr;

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void ToolEntry() override;
    void BoardAction() override;

private:
    void drop(int task);
    void pourButter(kitchen::PourParts parts);
    void shakeSalt();
    void stirred(kitchen::StirCounter::Stroke stroke);
    engine::Vec2 restOf(int task) const;
};
