#pragma once
#include <memory>

#include "levels/kitchen/gas_stove.h"
#include "levels/kitchen/kitchen_step.h"

// Fried-egg step 1: pick a mould, butter the pan, fry the egg and bacon, plate it.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class FryEgg_Level1 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "FryEgg_Level1";
    static std::shared_ptr<engine::Scene> createScene();
    static const kitchen::StoveRow kStove;
    FryEgg_Level1();
    ~FryEgg_Level1() override;

    engine::Node* mouldBoard = nullptr;  // the mould choice; the frame buttons wait while it shows

protected:
    void addSprites() override;
    bool boardCoversButtons() const override { return mouldBoard && mouldBoard->isVisible(); }
};
