#pragma once
#include <array>
#include <memory>

#include "engine/particle_system.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "levels/kitchen/bite_eating.h"
#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/pour_action.h"
#include "levels/kitchen/tool_handover.h"

// Corn-flakes step 2: tip the coated flakes from the colander into the bowl, pour the milk,
// and eat the bowl spoon by spoon; the bowl is photographed before the first bite and the
// camera button, shown after the second, leads to the photo screen. Three tasks of the tool
// hand-over (toolPhase 1 flakes, 2 milk, 3 eating).
class CornFlakes_Level2 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "CornFlakes_Level2";
    static std::shared_ptr<engine::Scene> createScene();
    static const kitchen::HandOverRow kHandOver;
    static const kitchen::PourRow kFlakesPour;
    static const kitchen::PourRow kMilkPour;
    static const bite_eating::LabelDrop& labelDrop();
    static constexpr int kBites = 9;
    CornFlakes_Level2();
    ~CornFlakes_Level2() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    void HandIndication();
    void TapCommonAction();
    // The bowl's snapshot, saved as the dish photo.
    void GeneratingRenderTexture();
    void TapToEat();

    // --- dish members ---
    kitchen::ToolHandOver handOver;  // toolPhase (the frame's), phaseCount (drops, then bites), isToolHeld, touchPoint
    int tickIndex = 0;
    engine::Vec2 spoonTouchPoint;    // the touch in the spoon's coordinates (the release log)
    // Where the spoon dips for bites 2 to 9 (layer points).
    std::array<engine::Vec2, kBites - 1> Bite_Pos{};

    engine::Sprite* bowlBack = nullptr;
    engine::Sprite* bowlFlakes = nullptr;
    engine::Sprite* bowlMilk = nullptr;
    engine::Sprite* cornflakePicture = nullptr;
    engine::ParticleSystem* cornDrop = nullptr;
    engine::ParticleSystem* milkDrop = nullptr;
    engine::Sprite* colander = nullptr;
    engine::Sprite* colanderFull = nullptr;
    engine::Sprite* colanderInner = nullptr;
    engine::ParticleSystem* flakesStream = nullptr;
    engine::Sprite* milkCarton = nullptr;
    engine::ParticleSystem* milkStream = nullptr;
    engine::Sprite* bowlFront = nullptr;
    engine::Sprite* spoon = nullptr;
    std::array<engine::Sprite*, kBites + 1> spoonfuls{};  // 1 to 9
    engine::Sprite* tapToEatLabel = nullptr;
    std::array<engine::Sprite*, kBites + 1> biteMasks{};  // 1 to 9
    engine::RenderTexture* snapshotTexture = nullptr;

protected:
    void addSprites() override;
    void startKitchen() override;
    void ToolEntry() override;
    void BoardAction() override;

private:
    engine::Sprite* heldTool() const;
    void pourInto(engine::Sprite* tool);
    bite_eating::SpoonBites spoonBites() const;
};
