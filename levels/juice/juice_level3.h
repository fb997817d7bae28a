#pragma once
#include <memory>

#include "engine/progress_timer.h"
#include "engine/render_texture.h"
#include "levels/kitchen/choice_scroller.h"
#include "levels/kitchen/kitchen_step.h"

// Juice step 3: the jug of blended juice comes in; dragged onto the glass it pours by itself
// while the juice rises inside the glass's shape; the player picks a straw from the list
// (every second one behind a rewarded video). Next serves the juice: the photo of the dish is
// saved, the label drops onto the glass, and the player drinks by holding the straw; once a
// little is gone the camera button leads to the juice's photo screen.
class Juice_Level3 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Juice_Level3";
    static std::shared_ptr<engine::Scene> createScene();
    Juice_Level3();
    ~Juice_Level3() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;
    void onNextLevel(engine::Node* sender) override;  // tag 0 serve, 1 camera

    void touchbtn1(engine::Node* sender);  // a straw's click
    void DelayTask(int stage) override;
    void GeneratingRenderTexture();   // the pour's window cut-out: snapshot ...
    void drawTextureRendering();      // ... and the glass's shape cut out of it
    void GeneratingRenderTexture1();  // the drinking cut-out: snapshot ...
    void drawTextureRendering1();     // ... and cut
    void GeneratingRenderTexture2();  // the photo of the dish

    static const ChoiceScrollerData& strawList();

    ChoiceScroller scroller;
    int taskNumber = 0;  // 0 juice in the jug, 1 poured, 2 served
    int heldItem = -1;   // 1 the jug, 3 the straw (drinking)
    engine::Vec2 touchPoint;
    bool strawChosen = false;
    bool sipping = false;      // the finger holds the straw
    bool cameraShown = false;  // the camera button has been revealed
    int videoKey = 0;
    int chosenStraw = 1;
    engine::RenderTexture* snapshotTexture = nullptr;
    engine::RenderTexture* photoTexture = nullptr;
    engine::Sprite* eraseBrush = nullptr;
    engine::Sprite* strawBrush = nullptr;
    engine::Sprite* dropTarget = nullptr;
    engine::Sprite* toolTipDetector = nullptr;
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* jugBack = nullptr;  // tag 0 not poured, 1 poured
    engine::Sprite* jugFront = nullptr;
    engine::Sprite* jugJuice = nullptr;
    engine::Sprite* glassBack = nullptr;
    engine::Sprite* glassFront = nullptr;
    engine::ProgressTimer* pourJuiceBar = nullptr;
    engine::ProgressTimer* drinkJuiceBar = nullptr;
    engine::Sprite* glassStraw = nullptr;
    engine::Sprite* flyingStraw = nullptr;
    engine::Sprite* itemPanel = nullptr;  // the scroller's panel
    engine::Sprite* tapToDrinkLabel = nullptr;
    engine::Sprite* photoTitle = nullptr;

    static constexpr int kStreamTag = 101;

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void startKitchen() override { DelayTask(1); }
    void pollStep() override;
    void switchStepInput(bool enabled) override;

private:
    void followTouch(const engine::Touches& touches);
    void pour();
    void serve();
    void drainGlass();
    void endSip();
    float glassHalfHeight() const;
    int fruit() const;
};
