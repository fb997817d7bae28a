#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
}  // namespace engine

// Every step scene of every dish, registered by one line in the step's own file:
//
//     const StepRegistration registered{{"Omelet_Level1", "onOmeletLevel1", 1, 1, &Omelet_Level1::createScene}};
//
// The registry opens steps for the dish selection, the loading popup, the steps' hand-overs
// and the tools; nothing else needs to know which steps exist.
struct StepDefinition {
    const char* name;        // the step's class, and the name of its scene and layer
    const char* openerName;  // its ScreenManager opener ("onOmeletLevel1"), for scripts and tools
    int foodIndex;           // its dish
    int number;              // its number within the dish (LevelNumber while it runs)
    std::shared_ptr<engine::Scene> (*createScene)();
    float fadeSeconds = 0.25f;  // the fade into it
};

class StepRegistration {
public:
    explicit StepRegistration(const StepDefinition& definition);
};

namespace step_registry {

// Every registered step, by dish and then by number.
std::vector<const StepDefinition*> allSteps();
const StepDefinition* find(const std::string& name);
const StepDefinition* find(int foodIndex, int number);
const StepDefinition* findByTag(int tag);

// The step's tag: its number, plus its dish's tag base (omelet 1..5, bacon and ham 21..23,
// corn flakes 31..32, fried egg 41..42, juice 51..53, croissant 61..65, egg muffin 71..75).
int tagOf(const StepDefinition& step);

// Opens the step as its ScreenManager opener does: FoodIndex (its dish), indexScene = 1,
// LevelNumber = its number, the purge, then its scene through its fade. False (nothing
// opens) for a name or tag that names no step.
bool open(const std::string& name);
bool openByTag(int tag);
// The dish selection's hand-over: step 1 of the dish, with RollCount back to 0 (no croissant
// shaped yet). False (nothing opens) for a dish without steps.
bool openFirstStep(int foodIndex);

}  // namespace step_registry
