#pragma once
#include <memory>

#include "app/screen_manager.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "levels/kitchen/kitchen_step.h"

// Egg-muffin step 5: eat with a sauce, then the photo. The baked muffin lies on a plate beside
// a bowl of a sauce drawn at random (one of nine); at set-up the dish is photographed into its
// snapshot, which is also saved as the dish photo, and the tap-to-eat label drops above the
// plate. Each tap on the muffin or the sauce bowl then erases a bite from the snapshot, with a
// voice for the first bites; the seventh shows the camera, whose press opens the photo screen.
class Egg_Muffin_5 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Egg_Muffin_5";
    static constexpr int kBitesForCamera = 7;
    static std::shared_ptr<engine::Scene> createScene();
    Egg_Muffin_5();
    ~Egg_Muffin_5() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    // The camera press, which also marks the button as leaving (tag 3).
    void onNextLevel(engine::Node* sender) override;
    // 1: the tap-to-eat label; 5: the bite voice by the count when it runs.
    void DelayTask(int code) override;

    // The snapshot of the dish, saved as the dish photo.
    void GeneratingRenderTexture();
    // Erases one bite where the brush now is.
    void drawTextureRendering();

    // --- dish members ---
    int biteCount = 0;
    bool cameraShown = false;
    int sauceNumber = 0;  // 1 to 9
    engine::Vec2 touchPoint;
    engine::Sprite* tableTop = nullptr;
    engine::Sprite* eraseBrush = nullptr;
    engine::RenderTexture* dishSnapshot = nullptr;
    engine::Sprite* dishPlate = nullptr;
    engine::Sprite* servedMuffin = nullptr;
    engine::Sprite* sauceBowl = nullptr;
    engine::Sprite* saucePicture = nullptr;
    engine::Sprite* sauceBowlFront = nullptr;
    engine::Sprite* tapLabel = nullptr;

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void startKitchen() override;
    void runOwnStartHook() override;
    void leaveOwnWay(int which) override { ScreenManager::onPhoto(); }
};
