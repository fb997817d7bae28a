/*
 * Turns a step id, a numeric tag or a food index into the screen to open. One table indexed by
 * step holds a scene factory, an opener and the opener's name for each. Tags are computed from a
 * step's food and level numbers and resolved through a map built on first use. openFirstStep goes
 * by way of a tag, while openStep and createStepScene index the table directly.
 */
#include "levels/frame/step_navigation.h"

#include <array>

#include "app/game_state.h"
#include "app/screen_manager.h"
#include "engine/node.h"
#include "levels/baconham/baconham_level1.h"
#include "levels/baconham/baconham_level2.h"
#include "levels/baconham/baconham_level3.h"
#include "levels/cornflakes/cornflakes_level1.h"
#include "levels/cornflakes/cornflakes_level2.h"
#include "levels/croissant/croissant_level1.h"
#include "levels/croissant/croissant_level2.h"
#include "levels/croissant/croissant_level3.h"
#include "levels/croissant/croissant_level4.h"
#include "levels/croissant/croissant_level5.h"
#include "levels/eggmuffin/egg_muffin_1.h"
#include "levels/eggmuffin/egg_muffin_2.h"
#include "levels/eggmuffin/egg_muffin_3.h"
#include "levels/eggmuffin/egg_muffin_4.h"
#include "levels/eggmuffin/egg_muffin_5.h"
#include "levels/fryegg/fryegg_level1.h"
#include "levels/fryegg/fryegg_level2.h"
#include "levels/juice/juice_level1.h"
#include "levels/juice/juice_level2.h"
#include "levels/juice/juice_level3.h"
#include "levels/omelet/omelet_level1.h"
#include "levels/omelet/omelet_level2.h"
#include "levels/omelet/omelet_level3.h"
#include "levels/omelet/omelet_level4.h"
#include "levels/omelet/omelet_level5.h"

namespace step_navigation {
namespace {

using SceneFactory = std::shared_ptr<engine::Scene> (*)();
using SM = ScreenManager;

// The three fields of a row must belong to the same step. A row's position is its key, so moving
// or inserting one sends other ids to the wrong screen unless StepId changes alike.
struct StepEntry {
    SceneFactory createScene;
    Opener opener;
    const char* openerName;
};

// In StepId order.
const std::array<StepEntry, kStepCount> kSteps{{
    {Omelet_Level1::createScene, SM::onOmeletLevel1, "onOmeletLevel1"},
    {Omelet_Level2::createScene, SM::onOmeletLevel2, "onOmeletLevel2"},
    {Omelet_Level3::createScene, SM::onOmeletLevel3, "onOmeletLevel3"},
    {Omelet_Level4::createScene, SM::onOmeletLevel4, "onOmeletLevel4"},
    {Omelet_Level5::createScene, SM::onOmeletLevel5, "onOmeletLevel5"},
    {BaconHam_Level1::createScene, SM::onBaconHam1, "onBaconHam1"},
    {BaconHam_Level2::createScene, SM::onBaconHam2, "onBaconHam2"},
    {BaconHam_Level3::createScene, SM::onBaconHam3, "onBaconHam3"},
    {CornFlakes_Level1::createScene, SM::onCornFlaksLevel1, "onCornFlaksLevel1"},
    {CornFlakes_Level2::createScene, SM::onCornFlaksLevel2, "onCornFlaksLevel2"},
    {FryEgg_Level1::createScene, SM::onFryEgg1, "onFryEgg1"},
    {FryEgg_Level2::createScene, SM::onFryEgg2, "onFryEgg2"},
    {Juice_Level1::createScene, SM::onjuice1, "onjuice1"},
    {Juice_Level2::createScene, SM::onjuice2, "onjuice2"},
    {Juice_Level3::createScene, SM::onjuice3, "onjuice3"},
    {Croissant_Level1::createScene, SM::onCroissant_Level1, "onCroissant_Level1"},
    {Croissant_Level2::createScene, SM::onCroissant_Level2, "onCroissant_Level2"},
    {Croissant_Level3::createScene, SM::onCroissant_Level3, "onCroissant_Level3"},
    {Croissant_Level4::createScene, SM::onCroissant_Level4, "onCroissant_Level4"},
    {Croissant_Level5::createScene, SM::onCroissant_Level5, "onCroissant_Level5"},
    {Egg_Muffin_1::createScene, SM::onEgg_Muffin_1, "onEgg_Muffin_1"},
    {Egg_Muffin_2::createScene, SM::onEgg_Muffin_2, "onEgg_Muffin_2"},
    {Egg_Muffin_3::createScene, SM::onEgg_Muffin_3, "onEgg_Muffin_3"},
    {Egg_Muffin_4::createScene, SM::onEgg_Muffin_4, "onEgg_Muffin_4"},
    {Egg_Muffin_5::createScene, SM::onEgg_Muffin_5, "onEgg_Muffin_5"},
}};

constexpr int kCroissant = 6;

}  // namespace

// Food 1 uses the bare level number, the others add ten times their index: food 1 level 3 gives 3,
// food 4 level 2 gives 42. Levels 1 to 9 keep the tags distinct.
int stepTag(StepId id) {
    const StepData& step = stepData(id);
    return (step.foodIndex == 1 ? 0 : 10 * step.foodIndex) + step.levelNumber;
}

// Built once, on the first call, then shared by reference. If two steps had the same tag, the
// later one's opener would replace the earlier.
const std::map<int, Opener>& openersByTag() {
    static const std::map<int, Opener> openers = [] {
        std::map<int, Opener> made;
        for (const StepData& step : allSteps())
            made[stepTag(step.id)] = kSteps[static_cast<std::size_t>(stepIndex(step.id))].opener;
        return made;
    }();
    return openers;
}

// An unknown tag opens nothing and returns false.
bool openStepByTag(int tag) {
    const auto found = openersByTag().find(tag);
    if (found == openersByTag().end()) return false;
    found->second();
    return true;
}

// Gives 0 for an index outside 1 to 7, which openFirstStep takes as no such food. The result must
// agree with stepTag for level 1: food 7 gives 71.
int firstStepTag(int foodIndex) {
    if (foodIndex < 1 || foodIndex > 7) return 0;
    return foodIndex == 1 ? 1 : 10 * foodIndex + 1;
}

bool openFirstStep(int foodIndex) {
    const int tag = firstStepTag(foodIndex);
    if (tag == 0) return false;
    // Reset before the opener runs, so the new scene finds zero. Opening the same step by tag or
    // id leaves RollCount as it is.
    if (foodIndex == kCroissant) RollCount = 0;
    return openStepByTag(tag);
}

// The index is not range-checked, so id must be a step that has a row in the table.
void openStep(StepId id) { kSteps[static_cast<std::size_t>(stepIndex(id))].opener(); }

// The list follows the order of allSteps but takes each name by the step's index, so the two
// orders need not match.
std::vector<std::pair<std::string, StepId>> namedOpeners() {
    std::vector<std::pair<std::string, StepId>> named;
    for (const StepData& step : allSteps())
        named.emplace_back(kSteps[static_cast<std::size_t>(stepIndex(step.id))].openerName, step.id);
    return named;
}

// Only builds the scene, without calling the opener; showing it is left to the caller.
std::shared_ptr<engine::Scene> createStepScene(StepId id) {
    return kSteps[static_cast<std::size_t>(stepIndex(id))].createScene();
}

}  // namespace step_navigation
