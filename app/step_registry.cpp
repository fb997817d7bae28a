/*
 * Collects the step definitions that static StepRegistration objects hand in, and finds and opens
 * steps by name, by tag or by dish. Lookups scan one shared vector and return pointers into it.
 * The three open functions differ in how they find the step and then share openDefined(), which
 * updates gameState and starts the fade.
 */
#include "app/step_registry.h"

#include <algorithm>

#include "app/dish_table.h"
#include "app/game_state.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/texture.h"

namespace {

// Filled while the program's static objects are made; read only afterwards.
std::vector<StepDefinition>& registered() {
    // A function-local static is constructed at the first call, so it is ready whichever file's
    // registration runs first; a namespace-scope vector might not be.
    static std::vector<StepDefinition> steps;
    return steps;
}

}  // namespace

// Adding an element may move the others, so pointers from find() or allSteps() must not be kept
// across a registration.
StepRegistration::StepRegistration(const StepDefinition& definition) { registered().push_back(definition); }

namespace step_registry {

std::vector<const StepDefinition*> allSteps() {
    std::vector<const StepDefinition*> steps;
    for (const StepDefinition& step : registered()) steps.push_back(&step);
    // Registration order across source files is not fixed by the language, hence the explicit
    // sort.
    std::sort(steps.begin(), steps.end(), [](const StepDefinition* a, const StepDefinition* b) {
        return a->foodIndex != b->foodIndex ? a->foodIndex < b->foodIndex : a->number < b->number;
    });
    return steps;
}

const StepDefinition* find(const std::string& name) {
    for (const StepDefinition& step : registered())
        if (name == step.name) return &step;
    return nullptr;
}

const StepDefinition* find(int foodIndex, int number) {
    for (const StepDefinition& step : registered())
        if (step.foodIndex == foodIndex && step.number == number) return &step;
    return nullptr;
}

int tagOf(const StepDefinition& step) {
    const Dish* dish = dishByIndex(step.foodIndex);
    // Bacon and ham's step 2 has base 20 and so tag 22; without a known dish the tag is the bare
    // number.
    return (dish ? dish->stepTagBase : 0) + step.number;
}

const StepDefinition* findByTag(int tag) {
    const Dish* dish = dishOfStepTag(tag);
    // The reverse of tagOf(): tag 42 less the fried egg's base of 40 looks up step 2. A number the
    // dish lacks gives null.
    return dish ? find(dish->foodIndex, tag - dish->stepTagBase) : nullptr;
}

namespace {

// Globals first, then the purge (while the old scene still holds its pictures), then the new
// scene, then the replacement.
void openDefined(const StepDefinition& step) {
    // Set before step.createScene() below, so the new scene can read its dish and number while it
    // is built.
    gameState.FoodIndex = step.foodIndex;
    gameState.indexScene = 1;
    gameState.LevelNumber = step.number;
    engine::textureCache().removeUnusedTextures();
    engine::director().replaceSceneWithFade(step.createScene(), step.fadeSeconds);
}

}  // namespace

bool open(const std::string& name) {
    const StepDefinition* step = find(name);
    if (!step) {
        engine::log("No step named %s", name.c_str());
        return false;
    }
    openDefined(*step);
    return true;
}

bool openByTag(int tag) {
    const StepDefinition* step = findByTag(tag);
    if (!step) return false;
    openDefined(*step);
    return true;
}

bool openFirstStep(int foodIndex) {
    const StepDefinition* step = find(foodIndex, 1);
    if (!step) return false;
    // Reset only once the step is found, so a failed call changes nothing, and before the scene is
    // built.
    gameState.RollCount = 0;
    openDefined(*step);
    return true;
}

}  // namespace step_registry
