// The game operations that scripts and tests reach by name (`go OPERATION`): the navigation
// operations of ScreenManager, under their own names, the juice dish's photo screen, and the
// dish selection's video offers.
#include <string>

#include "app/dish_table.h"
#include "app/screen_manager.h"
#include "app/step_registry.h"
#include "app/video_lock.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "screens/last_screen.h"
#include "tools/driver/registry.h"

namespace driver {

void registerGameOperations(Registry& registry) {
    registry["onSplash"] = [] { ScreenManager::onSplash(); };
    registry["onLevelSelect"] = [] { ScreenManager::onLevelSelect(); };
    registry["onPhoto"] = [] { ScreenManager::onPhoto(); };
    registry["onLastScreen"] = [] { ScreenManager::goToScene(LastScreen::createScene()); };

    // The step openers (onOmeletLevel1 .. onEgg_Muffin_5), by the names their definitions give.
    for (const StepDefinition* step : step_registry::allSteps()) {
        const std::string name = step->name;
        registry[step->openerName] = [name] { step_registry::open(name); };
    }

    // offerVideo515 .. offerVideo518: what a tap on a locked dish does, on the running
    // screen's layer (its input switch aside), for scripts that cannot tap a dish button yet.
    for (const Dish& dish : dishes()) {
        const int item = dish.videoItemNumber;
        const int tag = dish.tag();
        if (item == 0) continue;
        registry["offerVideo" + std::to_string(item)] = [item, tag] {
            engine::Scene* scene = engine::director().getRunningScene();
            if (!scene || scene->getChildren().empty()) return;
            video_lock::offerVideoIfLocked(scene->getChildren().front().get(), item, tag, nullptr);
        };
    }
}

}  // namespace driver
