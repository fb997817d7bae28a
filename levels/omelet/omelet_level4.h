#pragma once
#include <array>
#include <memory>

#include "levels/kitchen/choice_scroller.h"
#include "levels/kitchen/kitchen_step.h"

// Omelet step 4: choose the table-ware. The omelet decorated in step 3 lies on a plate; the
// player picks a plate, a glass and a spoon in the choice scroller, each pick changing the
// table at once (and the globals SelectedPlate, SelectedGlass, SelectedSpoon that step 5
// reads). Two categories chosen bring the Next button, which goes straight to step 5.
class Omelet_Level4 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Omelet_Level4";
    static std::shared_ptr<engine::Scene> createScene();
    Omelet_Level4();
    ~Omelet_Level4() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    // The choice scroller's handlers (levels/kitchen/choice_scroller.h).
    void btnAction(engine::Node* sender);
    void PlateChange(engine::Node* sender);
    void GlassChange(engine::Node* sender);
    void SpoonChange(engine::Node* sender);
    void HandIndication();

    // The decorated omelet step 3 left (in the writable folder, or kept in memory when the
    // folder refused it; never an older one), read afresh, shown at scale 1
    // (its pixels carry the device's baseScale). When it cannot be read (a failed save), the
    // plain omelet picture at `baseScale` stands in, so the table is still laid.
    static engine::SpritePtr decoratedOmelet(float baseScale);

    // Plates, glasses, spoons (items 15 to 25).
    static const ChoiceScrollerData& tableware();

    ChoiceScroller scroller;
    engine::Sprite* plate = nullptr;
    engine::Sprite* omeletPicture = nullptr;
    engine::Sprite* glass = nullptr;
    engine::Sprite* spoon = nullptr;
    std::array<bool, 4> categoryUsed{};  // [category]: 1 plate, 2 glass, 3 spoon
    int usedCategoryCount = 0;

    static constexpr int kFinishedTag = 10;  // on the background once Next has been earned

protected:
    void addSprites() override;
    void startKitchen() override;
    void ToolEntry() override;

private:
    void choose(int category, engine::Sprite* changed);
};
