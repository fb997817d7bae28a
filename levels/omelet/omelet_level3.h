#pragma once
#include <array>
#include <memory>

#include "levels/kitchen/choice_scroller.h"
#include "levels/kitchen/kitchen_step.h"

// Omelet step 3: choose the toppings. The fried omelet lies on a plate; the player picks a
// fruit, a vegetable or a meat in the choice scroller and taps the omelet to place it there,
// as often as liked. Toppings of two categories bring the Next button, which saves the
// decorated omelet for steps 4 and 5 and leaves through the loading
// popup.
class Omelet_Level3 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Omelet_Level3";
    static std::shared_ptr<engine::Scene> createScene();
    Omelet_Level3();
    ~Omelet_Level3() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    // The choice scroller's handlers (levels/kitchen/choice_scroller.h).
    void btnAction(engine::Node* sender);
    void FruitChange(engine::Node* sender);
    void VegetableChange(engine::Node* sender);
    void MeatChange(engine::Node* sender);

    // The topping picture of item `item` of `category` (1 fruit, 2 vegetable, 3 meat).
    static std::string toppingPicture(int category, int item);

    // Fruits, vegetables, meats (items 1 to 14).
    static const ChoiceScrollerData& toppings();

    ChoiceScroller scroller;
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Sprite* omeletPicture = nullptr;  // every placed topping becomes its child
    engine::Sprite* omeletTapArea = nullptr;  // never seen; its box takes the taps
    int chosenFruit = 0;
    int chosenVegetable = 0;
    int chosenMeat = 0;
    std::array<bool, 4> categoryUsed{};  // [category]
    int usedCategoryCount = 0;
    bool firstChoiceMade = false;

    static constexpr int kToppingDrawOrder = 9;
    static constexpr int kFinishedTag = 10;  // on the background once Next has been earned

protected:
    void addSprites() override;
    void startKitchen() override;
    void leaveOwnWay(int which) override;

private:
    void saveDecoratedOmelet();
    void choose(int category, int item);
    int chosenIn(int category) const;
};
