#pragma once
#include <array>
#include <memory>

#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "levels/kitchen/bite_eating.h"
#include "levels/kitchen/choice_scroller.h"
#include "levels/kitchen/kitchen_step.h"

// Croissant step 5: serve and eat. The two baked croissants lie on a plate beside a bowl of
// sauce; the player picks one of eight plates and one of nine sauces (every second one behind
// a video). Both picked, Next ends the choosing: the panels slide off, the dish is frozen into
// two pictures (whole, and without croissants and sauce) and photographed, the tap-to-eat label
// drops in, and each tap on the plate, the first croissant or the sauce bites a piece out of
// the whole picture. The tenth bite brings the camera, which leads to the photo screen.
class Croissant_Level5 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Croissant_Level5";
    static constexpr int kBitesForCamera = 10;
    // The stages, carried by the Next button's tag.
    static constexpr int kChoosing = 1;
    static constexpr int kEating = 2;
    static constexpr int kLeaving = 3;

    static std::shared_ptr<engine::Scene> createScene();
    Croissant_Level5();
    ~Croissant_Level5() override;

    // Plates (501 to 504 locked) and sauces (505 to 508).
    static const ChoiceScrollerData& servingChoices();
    static const bite_eating::LabelDrop& labelDrop();

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;
    void onNextLevel(engine::Node* sender) override;

    void btnAction(engine::Node* sender);
    void PlateChange(engine::Node* sender);
    void SouceChange(engine::Node* sender);
    void HandIndication();
    void DoneAction();
    void GeneratingRenderTexture();   // the two bite snapshots
    void GeneratingRenderTexture2();  // the dish photo

    ChoiceScroller scroller;
    engine::Sprite* tableTop = nullptr;
    engine::Sprite* eraseBrush = nullptr;
    engine::RenderTexture* emptyDishSnapshot = nullptr;  // plate and bowl, emptied
    engine::RenderTexture* dishSnapshot = nullptr;       // the whole dish, bitten
    engine::Sprite* dishPlate = nullptr;
    std::array<engine::Sprite*, 2> servedCroissants{};
    engine::Sprite* sauceBowl = nullptr;
    engine::Sprite* saucePicture = nullptr;
    engine::Sprite* sauceBowlFront = nullptr;
    engine::Sprite* tapLabel = nullptr;
    int phaseCount = 0;
    bool plateChosen = false;
    bool sauceChosen = false;
    int biteCount = 0;
    bool cameraShown = false;
    engine::Vec2 touchPoint;
    engine::Vec2 plateTouchPoint;

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void ToolEntry() override;
    void DelayTask(int code) override;
    void leaveOwnWay(int which) override;

private:
    void chosen(bool& kindChosen, engine::Sprite* changed);
    void serve();
    void followTouch(const engine::Touches& touches);
};
