#pragma once
#include <array>
#include <memory>

#include "levels/kitchen/choice_scroller.h"
#include "levels/kitchen/kitchen_step.h"
#include "levels/juice/juice_dish.h"

// Juice step 1: choose a fruit in the list (every second one behind a rewarded video), cut it
// into its pieces with knife strokes over the marker, one cut after the other, and carry the
// pieces into the jug. Next leads to step 2, which reads the fruit from SelecetedFruitIndex.
class Juice_Level1 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Juice_Level1";
    static std::shared_ptr<engine::Scene> createScene();
    Juice_Level1();
    ~Juice_Level1() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    void touchbtn1(engine::Node* sender);  // a fruit's click
    void DelayTask(int stage) override;    // 1 the list and the board come in; 2 the step is done

    // The knife's cuts: cut k is made while the marker stands at `marker`; the knife moves to
    // a, strokes to b, lifts to c and goes back to rest (the last cut: to `exit`).
    struct Cut {
        engine::Vec2 marker, a, b, c;
    };
    struct FruitCuts {
        std::array<Cut, juice_dish::kMaxPieces - 1> cuts;
        engine::Vec2 exit;      // where the knife leaves after the last cut
        float boardY;           // the pieces' row on the board
        float startX;           // of the stack's fall, from below the screen
        std::array<engine::Vec2, juice_dish::kMaxPieces> jugPlaces;  // where the pieces land in the jug
        float jugScale;         // x baseScale
        bool allTurnHalfWay;    // every piece turns 180 degrees (else piece k by 120 + 15 k)
        bool inputOffWhileFilling;
        float fillSeconds;      // from the drop to DelayTask(2)
    };
    static const FruitCuts& cutsOf(int fruit);

    static const ChoiceScrollerData& fruitList();

    ChoiceScroller scroller;
    engine::Sprite* itemPanel = nullptr;  // the scroller's panel
    engine::Sprite* cuttingBoard = nullptr;
    engine::Sprite* dropTarget = nullptr;
    engine::Sprite* knifeProbe = nullptr;
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* knife = nullptr;  // its tag counts the cuts made
    engine::Sprite* jugBack = nullptr;
    engine::Sprite* jugFront = nullptr;
    engine::Sprite* cutMarker = nullptr;
    engine::Sprite* bananaCutMarker = nullptr;
    std::array<engine::Sprite*, juice_dish::kMaxPieces + 1> fruitPieces{};  // [1..N]
    std::array<engine::Vec2, juice_dish::kMaxPieces + 1> Jug_Fill_Pos{};
    int heldItem = -1;    // -1 nothing, 1 the knife, 2 the pieces, 0 from a cut to the release
    int taskNumber = 0;   // 0 cutting, 1 pieces ready, 2 jug filled
    int videoKey = 0;
    int jugFillIndex = 6;
    engine::Vec2 touchPoint;

    int pieces() const { return juice_dish::pieceCount(fruit()); }
    engine::Sprite* marker() const { return fruit() == juice_dish::kBanana ? bananaCutMarker : cutMarker; }
    engine::Vec2 boardSlot(int piece) const;

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void runOwnStartHook() override { DelayTask(1); }

private:
    int fruit() const;
    void cut(int k);
    void fillJug();
    void followTouch(const engine::Touches& touches);
};
