#pragma once
#include <array>
#include <memory>

#include "levels/kitchen/bite_eating.h"
#include "levels/kitchen/kitchen_step.h"

// Bacon-and-ham step 3: eat. A plate with three bacon strips and three ham slices; the player
// drags an item and lets go, and it is eaten where it lies. Once two are eaten the camera
// shows; its photo holds the whole plate, uneaten, with the dish title.
class BaconHam_Level3 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "BaconHam_Level3";
    static std::shared_ptr<engine::Scene> createScene();
    static const bite_eating::LabelDrop& labelDrop();
    BaconHam_Level3();
    ~BaconHam_Level3() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    // The photo at the camera press.
    void GeneratingRenderTexture();

    static constexpr int kEatenTag = 99;
    int heldItem = -1;  // the meal item (0 to 5) under the finger
    engine::Vec2 touchPoint;
    engine::Sprite* mealPlate = nullptr;
    std::array<engine::Sprite*, 6> mealItems{};  // 0 to 2 bacon, 3 to 5 ham
    engine::Sprite* tapToEatLabel = nullptr;

protected:
    void addSprites() override;
    void DelayTask(int stage) override;
    void takeDishPhoto() override { GeneratingRenderTexture(); }
};
