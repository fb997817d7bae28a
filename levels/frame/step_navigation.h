#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "levels/frame/step_data.h"

namespace engine {
class Scene;
}  // namespace engine

// Opening steps from outside a step: by the tag the dish selection and the loading popup
// leave in loadingScreenTag, and by dish. A step's tag is its number within the dish, plus
// ten times the dish number for every dish but the omelet: omelet 1..5, bacon and ham 21..23,
// corn flakes 31..32, fried egg 41..42, juice 51..53, croissant 61..65, egg muffin 71..75.
namespace step_navigation {

using Opener = void (*)();

int stepTag(StepId id);
// The ScreenManager opener of each step, by tag (the loading popup's destinations).
const std::map<int, Opener>& openersByTag();
// Opens the step with this tag through its ScreenManager opener; false (nothing opens) for
// a tag that names no step.
bool openStepByTag(int tag);

// The dish selection's hand-over: opens step 1 of the dish (FoodIndex 1..7), with RollCount
// back to 0 before the croissant. False (nothing opens) for any other number.
bool openFirstStep(int foodIndex);
// The tag of step 1 of a dish (1, 21, 31, ..., 71); 0 for any other number.
int firstStepTag(int foodIndex);

// The step's ScreenManager opener.
void openStep(StepId id);
// The openers by their ScreenManager names ("onOmeletLevel1", ...), in step order.
std::vector<std::pair<std::string, StepId>> namedOpeners();

// A new scene of the step (its class's createScene()).
std::shared_ptr<engine::Scene> createStepScene(StepId id);

}  // namespace step_navigation
