// The game operations that scripts and tests reach by name (`go OPERATION`): the navigation
// operations of ScreenManager, under their own names, the juice dish's photo screen, and the
// dish selection's video offers.
#include <string>

#include "app/game_state.h"
#include "app/screen_manager.h"
#include "app/video_lock.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "levels/frame/step_data.h"
#include "levels/frame/step_navigation.h"
#include "screens/last_screen.h"
#include "tools/driver/registry.h"

namespace driver {

void registerGameOperations(Registry& registry) {
    registry["onSplash"] = [] { ScreenManager::onSplash(); };
    registry["onLevelSelect"] = [] { ScreenManager::onLevelSelect(); };
    registry["onPhoto"] = [] { ScreenManager::onPhoto(); };
    registry["onLastScreen"] = [] { ScreenManager::goToScene(LastScreen::createScene()); };

    // The 25 step openers (onOmeletLevel1 .. onEgg_Muffin_5), as the dish selection would
    // reach them: FoodIndex names the step's dish first (the recipe note reads it).
    for (const auto& [name, step] : step_navigation::namedOpeners()) {
        registry[name] = [step = step] {
            FoodIndex = stepData(step).foodIndex;
            step_navigation::openStep(step);
        };
    }

    // offerVideo515 .. offerVideo518: what a tap on a locked dish does, on the running
    // screen's layer (its input switch aside), for scripts that cannot tap a dish button yet.
    for (int tag : {21, 31, 51, 61}) {
        const int item = video_lock::videoItemNumber(video_lock::LockedList::Dishes, tag);
        registry["offerVideo" + std::to_string(item)] = [item, tag] {
            engine::Scene* scene = engine::director().getRunningScene();
            if (!scene || scene->getChildren().empty()) return;
            video_lock::offerVideoIfLocked(scene->getChildren().front().get(), item, tag, nullptr);
        };
    }
}

}  // namespace driver
