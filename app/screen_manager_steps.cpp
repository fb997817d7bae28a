// ScreenManager's step openers, by the names the game calls them: each opens its step
// through the step registry.
#include "app/screen_manager.h"
#include "app/step_registry.h"

// The string must equal the name in the step's StepDefinition, which the compiler cannot check.
// With an unknown name open() logs it and returns false; the result is dropped here, so the
// current scene simply stays.
void ScreenManager::onOmeletLevel1() { step_registry::open("Omelet_Level1"); }
void ScreenManager::onOmeletLevel2() { step_registry::open("Omelet_Level2"); }
void ScreenManager::onOmeletLevel3() { step_registry::open("Omelet_Level3"); }
void ScreenManager::onOmeletLevel4() { step_registry::open("Omelet_Level4"); }
void ScreenManager::onOmeletLevel5() { step_registry::open("Omelet_Level5"); }
void ScreenManager::onBaconHam1() { step_registry::open("BaconHam_Level1"); }
void ScreenManager::onBaconHam2() { step_registry::open("BaconHam_Level2"); }
void ScreenManager::onBaconHam3() { step_registry::open("BaconHam_Level3"); }
// The opener says "CornFlaks" but the registered name is "CornFlakes"; correcting one to match the
// other would break callers or the lookup.
void ScreenManager::onCornFlaksLevel1() { step_registry::open("CornFlakes_Level1"); }
void ScreenManager::onCornFlaksLevel2() { step_registry::open("CornFlakes_Level2"); }
void ScreenManager::onFryEgg1() { step_registry::open("FryEgg_Level1"); }
// The longer fade into this step comes from fadeSeconds in its definition, not from this call.
void ScreenManager::onFryEgg2() { step_registry::open("FryEgg_Level2"); }
void ScreenManager::onjuice1() { step_registry::open("Juice_Level1"); }
void ScreenManager::onjuice2() { step_registry::open("Juice_Level2"); }
void ScreenManager::onjuice3() { step_registry::open("Juice_Level3"); }
// open() leaves RollCount as it is; entering the croissant through step_registry::openFirstStep()
// sets it back to 0.
void ScreenManager::onCroissant_Level1() { step_registry::open("Croissant_Level1"); }
void ScreenManager::onCroissant_Level2() { step_registry::open("Croissant_Level2"); }
void ScreenManager::onCroissant_Level3() { step_registry::open("Croissant_Level3"); }
void ScreenManager::onCroissant_Level4() { step_registry::open("Croissant_Level4"); }
void ScreenManager::onCroissant_Level5() { step_registry::open("Croissant_Level5"); }
// These registered names have no "Level" part, unlike those of the other dishes.
void ScreenManager::onEgg_Muffin_1() { step_registry::open("Egg_Muffin_1"); }
void ScreenManager::onEgg_Muffin_2() { step_registry::open("Egg_Muffin_2"); }
void ScreenManager::onEgg_Muffin_3() { step_registry::open("Egg_Muffin_3"); }
void ScreenManager::onEgg_Muffin_4() { step_registry::open("Egg_Muffin_4"); }
void ScreenManager::onEgg_Muffin_5() { step_registry::open("Egg_Muffin_5"); }
