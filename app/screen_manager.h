#pragma once
#include <memory>

namespace engine {
class Scene;
}  // namespace engine

// The one place that switches the running scene for the title screen, the dish selection,
// the steps and the photo screen. Each operation first records where the player is
// (indexScene, LevelNumber), then purges the textures nothing uses, then builds the new scene,
// then replaces the running one. A replacement takes effect at the next frame, so code after
// the call still runs on the old scene. Frame thread only.
class ScreenManager {
public:
    ScreenManager() = delete;

    // Purges, then replaces the running scene at once (no transition), or starts `scene` as
    // the first running scene when none runs.
    static void goToScene(const std::shared_ptr<engine::Scene>& scene);
    // The title screen: indexScene = 0; through a 0.25 s fade, or directly when it is the
    // first scene (the launch).
    static void onSplash();
    // The dish selection: indexScene = 1, LevelNumber = 0; no transition.
    static void onLevelSelect();
    // The photo screen (Certificate); indexScene and LevelNumber stay; no transition.
    static void onPhoto();
    // The photo screen of the running dish (Certificate, LastScreen after juice) through a
    // 0.25 s fade of its own: no purge, indexScene and LevelNumber stay.
    static void onDishPhotoWithFade();

    // The fade of the title screen and the steps.
    static constexpr float kFadeSeconds = 0.25f;

    // Step openers (app/screen_manager_steps.cpp), each through the step registry: FoodIndex
    // = the step's dish, indexScene = 1, LevelNumber = the step's number within its dish,
    // purge, then the step scene through its fade (0.25 s; 1.0 s into the second fried-egg
    // step).
    static void onOmeletLevel1();
    static void onOmeletLevel2();
    static void onOmeletLevel3();
    static void onOmeletLevel4();
    static void onOmeletLevel5();
    static void onBaconHam1();
    static void onBaconHam2();
    static void onBaconHam3();
    static void onCornFlaksLevel1();
    static void onCornFlaksLevel2();
    static void onFryEgg1();
    static void onFryEgg2();
    static void onjuice1();
    static void onjuice2();
    static void onjuice3();
    static void onCroissant_Level1();
    static void onCroissant_Level2();
    static void onCroissant_Level3();
    static void onCroissant_Level4();
    static void onCroissant_Level5();
    static void onEgg_Muffin_1();
    static void onEgg_Muffin_2();
    static void onEgg_Muffin_3();
    static void onEgg_Muffin_4();
    static void onEgg_Muffin_5();
};
