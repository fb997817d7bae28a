#pragma once
#include <memory>

#include "engine/render_texture.h"
#include "levels/kitchen/bite_eating.h"
#include "levels/kitchen/kitchen_step.h"

// Omelet step 5: eat. The table is laid with the plate, glass and spoon of step 4 and the
// omelet decorated in step 3, seen through an omelet-shaped window. The step photographs the
// untouched table (the dish photo), drops the tap-to-eat label, and each tap on the omelet
// takes a bite out of the table picture; after the first bite Next leads to the photo screen.
class Omelet_Level5 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Omelet_Level5";
    static std::shared_ptr<engine::Scene> createScene();
    Omelet_Level5();
    ~Omelet_Level5() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    // The timeline (levels/kitchen/snapshot_erase.h, bite_eating.h).
    void GeneratingRenderTexture();   // 0.1 s: the window snapshot, the brush cutting the hole
    void drawTextureRendering();      // 0.2 s: the brush again, alpha only, one step to the right
    void GeneratingRenderTexture1();  // the frame after ToolEntry: the table snapshot and the photo
    void TapToEat();

    static const bite_eating::LabelDrop& labelDrop();

    engine::Sprite* plate = nullptr;
    engine::Sprite* omeletPicture = nullptr;  // seen only through the window
    engine::Sprite* omeletFront = nullptr;
    engine::Sprite* glass = nullptr;
    engine::Sprite* spoon = nullptr;
    engine::Sprite* tapToEatLabel = nullptr;
    engine::Sprite* omeletBrush = nullptr;  // cuts the window; its box takes the bites
    engine::RenderTexture* windowTexture = nullptr;
    engine::Sprite* biteStamp = nullptr;
    engine::RenderTexture* tableRenderTexture = nullptr;
    int biteCount = 0;
    engine::Vec2 touchPoint;
    engine::Vec2 omeletTouchPoint;

protected:
    void addSprites() override;
    void startKitchen() override;
    void ToolEntry() override;
    void DelayTask(int stage) override;

private:
    void followTouch(const engine::Touches& touches);
};
