#pragma once
#include <array>
#include <memory>

#include "engine/grid.h"
#include "engine/sprite.h"
#include "levels/eggmuffin/eggmuffin_dish.h"
#include "levels/kitchen/stir_gates.h"
#include "levels/kitchen/tool_handover.h"

// Egg-muffin step 2: the vegetables. A plate brings chili, then cucumber, then tomato; each is
// dragged over the bowl, where the plate tips and pours and eight pieces fade into the batter.
// Then the whisk stirs: the pieces circle through the bowl, change picture in three stages and
// disappear into the finished mixture; the bowl hops to the middle and Next leads to step 3.
// Four tasks (toolPhase 1 chili, 2 cucumber, 3 tomato, 4 stir).
class Egg_Muffin_2 : public eggmuffin_dish::NextDisablingStep {
public:
    static const kitchen::HandOverRow kHandOver;
    static const kitchen::GatedStirRow kStir;
    static constexpr const char* kName = "Egg_Muffin_2";
    static constexpr int kPieces = 8;
    static constexpr int kStirTask = 4;
    static std::shared_ptr<engine::Scene> createScene();
    Egg_Muffin_2();
    ~Egg_Muffin_2() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    void HandIndication();
    void ToolTapCommon();
    void NotesAction();

    // The pieces of a vegetable (0 chili, 1 cucumber, 2 tomato).
    const std::array<engine::Sprite*, kPieces>& piecesOf(int vegetable) const;
    // The picture piece `i` of `vegetable` shows at stirring stage `stage` (0 at the start).
    static std::string piecePicture(int vegetable, int i, int stage);

    // --- dish members ---
    kitchen::ToolHandOver handOver;  // isToolHeld, touchPoint, hintHand, dropTarget
    kitchen::GatedStir stir;
    int stirStage = 0;
    int stirSlot = 0;
    std::array<engine::Vec2, kPieces> Bowl_chilli_Pos{}, Bowl_Cucum_Pos{}, Bowl_Tomato_Pos{};
    std::array<engine::Sprite*, kPieces> chiliPieces{}, cucumberPieces{}, tomatoPieces{};
    engine::Sprite* plate = nullptr;
    engine::Sprite* chiliPile = nullptr;
    engine::Sprite* cucumberPile = nullptr;
    engine::Sprite* tomatoPile = nullptr;
    engine::Sprite* whisk = nullptr;
    engine::Sprite* bowlBack = nullptr;
    engine::Sprite* bowlFront = nullptr;
    engine::GridNode* bowlGrid = nullptr;
    engine::Sprite* batter = nullptr;
    engine::Sprite* finalMix = nullptr;
    engine::Sprite* pourTarget = nullptr;
    engine::Sprite* toolTipDetector = nullptr;
    engine::Sprite* table = nullptr;

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void ToolEntry() override;
    void dressBurst(Burst burst, engine::ParticleSystem& system) override;

private:
    const std::array<engine::Vec2, kPieces>& pointsOf(int vegetable) const;
    void pourVegetable();
    void circle();
    void nextStage();
};
