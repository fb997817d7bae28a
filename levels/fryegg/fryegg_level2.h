#pragma once
#include <memory>

#include "engine/render_texture.h"
#include "levels/kitchen/bite_eating.h"
#include "levels/kitchen/kitchen_step.h"

// Fried-egg step 2: eat, then the photo. The plate cooked in step 1 (the egg in the chosen
// mould's shape, salted and peppered, two crossed bacon strips) is frozen into a snapshot over
// a bare plate; each tap on the plate bites a piece out of it; after the first bite the camera
// takes the whole, uneaten plate with the title as the dish photo.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class FryEgg_Level2 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "FryEgg_Level2";
    static std::shared_ptr<engine::Scene> createScene();
    FryEgg_Level2();
    ~FryEgg_Level2() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    void GeneratingRenderTexture();   // the plate snapshot that is eaten
    void GeneratingRenderTexture2();  // the camera's photo

    static const bite_eating::LabelDrop& labelDrop();

    int biteCount = 0;
    engine::Vec2 touchPoint;
    engine::Sprite* underPlate = nullptr;
    engine::Sprite* plateGroup = nullptr;
    engine::Sprite* plateEgg = nullptr;
    engine::Sprite* tapToEatLabel = nullptr;
    engine::Sprite* biteStamp = nullptr;
    engine::RenderTexture* snapshotTexture = nullptr;

protected:
    void addSprites() override;
    void startKitchen() override;
    void DelayTask(int stage) override;
    void takeDishPhoto() override { GeneratingRenderTexture2(); }
};
