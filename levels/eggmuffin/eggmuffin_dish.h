#pragma once
#include <array>

#include "levels/frame/step_data.h"
#include "levels/kitchen/kitchen_step.h"

// What the steps of the egg-muffin dish share: the tick columns of its recipe note, in the
// note's own coordinates, and the Next press of steps 2 to 4, which also disables the button.
namespace eggmuffin_dish {

constexpr std::array<float, kMaxTicks> kSixY{313, 266, 215, 168, 121, 73};

class NextDisablingStep : public kitchen::KitchenStep {
public:
    using KitchenStep::KitchenStep;

    void onNextLevel(engine::Node* sender) override {
        // The press the notes popup turns away leaves the button as it is.
        const bool turnedAway = notesLayer && notesLayer->isVisible();
        KitchenStep::onNextLevel(sender);
        if (!turnedAway && nextButton) nextButton->setEnabled(false);
    }
};

}  // namespace eggmuffin_dish
