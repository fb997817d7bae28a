#pragma once
#include <memory>
#include <string>

#include "engine/menu.h"
#include "engine/node.h"
#include "engine/sprite.h"

// Small pieces that the game's scenes and popups share.
namespace scene_helpers {

// The game's one music track, always looped.
constexpr const char* kBackgroundMusic = "music_bg_sound_country_related.mp3";

// A numbered resource or key name: numbered("BT_Level_%d.png", 3) is "BT_Level_3.png".
std::string numbered(const char* format, int number);

// A packaged picture, or an empty sprite when it cannot be read (the failure is logged by the
// engine), so a missing picture never leaves a scene with a null node.
engine::SpritePtr pictureOrEmpty(const std::string& name);

// A named image item showing the same picture pressed or not.
std::shared_ptr<engine::MenuItemImage> menuItem(const char* picture, const char* name, engine::MenuCallback callback);

// Brings music and effects in line with the stored "isSound" setting when a screen opens:
// sound on starts the looped music unless it already plays (then nothing else changes); sound
// off pauses it. The sound button shows the matching picture.
void applyStoredSoundSetting(engine::MenuItemImage* soundButton, const char* onPicture, const char* offPicture);

// How a sound button that switches the sound on brings the music back.
enum class MusicOnSoundOn {
    restart,        // plays the track from its start (the title screen)
    resumeOrStart,  // resumes a started track, else starts it (the dish selection)
    // Resumes, then, after the effects volume is up, starts the track when none was ever
    // started (the steps). It leaves the audio as resumeOrStart does; only the order of the
    // requests differs.
    resumeThenStartIfNone,
};

// A sound button's press: flips the stored "isSound" setting and applies it. Off pauses the
// music and silences the effects; on brings the music back as `music` says and turns the
// effects up. The sound button shows the matching picture.
void toggleStoredSoundSetting(engine::MenuItemImage* soundButton, const char* onPicture, const char* offPicture,
                              MusicOnSoundOn music);

// Shows `picture` on both states of an image item.
void showItemPicture(engine::MenuItemImage* item, const char* picture);

// A scene named after its one layer, made by the layer's create().
template <class LayerType>
std::shared_ptr<engine::Scene> sceneOf(const char* name) {
    auto scene = engine::Scene::create();
    scene->setName(name);
    if (auto layer = LayerType::create()) scene->addChild(layer);
    return scene;
}

}  // namespace scene_helpers
