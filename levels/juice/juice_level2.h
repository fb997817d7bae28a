#pragma once
#include <array>
#include <memory>

#include "engine/progress_timer.h"
#include "engine/render_texture.h"
#include "levels/juice/juice_dish.h"
#include "levels/kitchen/kitchen_step.h"

// Juice step 2: the player drags the glass of water onto the jug with the fruit pieces, which
// pours it in; the jug goes onto the mixer and its cap drops on; a press on the mixer button
// blends (the juice rises, seen only inside the jug's shape), a second press stops it, and
// Next leads to step 3 through the loading popup.
class Juice_Level2 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Juice_Level2";
    static std::shared_ptr<engine::Scene> createScene();
    Juice_Level2();
    ~Juice_Level2() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    void DelayTask(int stage) override;
    void GeneratingRenderTexture();  // the snapshot of the window cut-out
    void drawTextureRendering();     // the jug's shape cut out of it

    static constexpr std::uint8_t kMixerOff = 255;  // mixerButton's opacity
    static constexpr std::uint8_t kMixerOn = 254;

    int taskNumber = 0;  // 0 water not poured, 1 the jug on the mixer, 2 blended
    int heldItem = -1;   // 1 while the finger holds the water glass
    engine::Vec2 touchPoint;
    engine::RenderTexture* snapshotTexture = nullptr;
    engine::Sprite* eraseBrush = nullptr;
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* dropTarget = nullptr;
    engine::Sprite* waterGlass = nullptr;  // tag 0 full, 1 used
    engine::Sprite* pourGlassBack = nullptr;
    engine::Sprite* pourGlassFront = nullptr;
    engine::Sprite* glassWater = nullptr;
    engine::Sprite* jugBack = nullptr;
    engine::Sprite* jugFront = nullptr;
    engine::ProgressTimer* jugWaterBar = nullptr;
    engine::ProgressTimer* juiceFillBar = nullptr;
    engine::ProgressTimer* juiceWaveBar = nullptr;
    std::array<engine::Sprite*, juice_dish::kMaxPieces + 1> jugPieces{};  // [1..N]
    engine::Sprite* jugCap = nullptr;
    engine::Sprite* mixer = nullptr;
    engine::Sprite* mixerButton = nullptr;

    int pieces() const;

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void startKitchen() override;
    void runOwnStartHook() override;

private:
    void followTouch(const engine::Touches& touches);
    void pourWater();
    void pressMixer();
    void bringGlass(float delay);
};
