// ScreenManager's step openers: one per step of every dish.
#include "app/game_state.h"
#include "app/screen_manager.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/texture.h"
#include "levels/frame/step_data.h"
#include "levels/frame/step_navigation.h"

namespace {

// Only the way into the second fried-egg step fades for longer.
constexpr float kFryEgg2FadeSeconds = 1.0f;

// Globals first, then the purge (while the old scene still holds its pictures), then the new
// scene, then the replacement.
void openStep(StepId id) {
    const StepData& step = stepData(id);
    indexScene = 1;
    LevelNumber = step.levelNumber;
    engine::textureCache().removeUnusedTextures();
    std::shared_ptr<engine::Scene> scene = step_navigation::createStepScene(id);
    const float fade = id == StepId::F2 ? kFryEgg2FadeSeconds : ScreenManager::kFadeSeconds;
    engine::director().replaceSceneWithFade(scene, fade);
}

}  // namespace

void ScreenManager::onOmeletLevel1() { openStep(StepId::O1); }
void ScreenManager::onOmeletLevel2() { openStep(StepId::O2); }
void ScreenManager::onOmeletLevel3() { openStep(StepId::O3); }
void ScreenManager::onOmeletLevel4() { openStep(StepId::O4); }
void ScreenManager::onOmeletLevel5() { openStep(StepId::O5); }
void ScreenManager::onBaconHam1() { openStep(StepId::B1); }
void ScreenManager::onBaconHam2() { openStep(StepId::B2); }
void ScreenManager::onBaconHam3() { openStep(StepId::B3); }
void ScreenManager::onCornFlaksLevel1() { openStep(StepId::C1); }
void ScreenManager::onCornFlaksLevel2() { openStep(StepId::C2); }
void ScreenManager::onFryEgg1() { openStep(StepId::F1); }
void ScreenManager::onFryEgg2() { openStep(StepId::F2); }
void ScreenManager::onjuice1() { openStep(StepId::J1); }
void ScreenManager::onjuice2() { openStep(StepId::J2); }
void ScreenManager::onjuice3() { openStep(StepId::J3); }
void ScreenManager::onCroissant_Level1() { openStep(StepId::R1); }
void ScreenManager::onCroissant_Level2() { openStep(StepId::R2); }
void ScreenManager::onCroissant_Level3() { openStep(StepId::R3); }
void ScreenManager::onCroissant_Level4() { openStep(StepId::R4); }
void ScreenManager::onCroissant_Level5() { openStep(StepId::R5); }
void ScreenManager::onEgg_Muffin_1() { openStep(StepId::E1); }
void ScreenManager::onEgg_Muffin_2() { openStep(StepId::E2); }
void ScreenManager::onEgg_Muffin_3() { openStep(StepId::E3); }
void ScreenManager::onEgg_Muffin_4() { openStep(StepId::E4); }
void ScreenManager::onEgg_Muffin_5() { openStep(StepId::E5); }
