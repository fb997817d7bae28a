/*
 * Builds menu pictures that survive an unreadable file, and keeps the music, the effects volume
 * and the sound button's picture in line with one stored flag. That flag in the key-value store is
 * the shared state: applyStoredSoundSetting() only reads it, while toggleStoredSoundSetting()
 * reads it first and writes the opposite value last. Both change the button through
 * showItemPicture(), which takes its sprites from pictureOrEmpty().
 */
#include "app/scene_helpers.h"

#include <cstdio>

#include "app/game_state.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"

namespace scene_helpers {

std::string numbered(const char* format, int number) {
    char name[128];
    // Output is cut at 127 characters plus the terminator, so a longer name comes back shortened.
    // The format must consume exactly one int.
    std::snprintf(name, sizeof name, format, number);
    return name;
}

engine::SpritePtr pictureOrEmpty(const std::string& name) {
    engine::SpritePtr sprite = engine::Sprite::create(name);
    return sprite ? sprite : engine::Sprite::createEmpty();
}

std::shared_ptr<engine::MenuItemImage> menuItem(const char* picture, const char* name, engine::MenuCallback callback) {
    // pictureOrEmpty() is called twice so that the normal and the selected state each get a sprite
    // of their own.
    auto item = engine::MenuItemImage::create(pictureOrEmpty(picture), pictureOrEmpty(picture), std::move(callback));
    item->setName(name);
    return item;
}

void showItemPicture(engine::MenuItemImage* item, const char* picture) {
    // A null item is accepted, so the sound functions below still set the audio when they are
    // given no button.
    if (!item) return;
    item->setNormalImage(pictureOrEmpty(picture));
    item->setSelectedImage(pictureOrEmpty(picture));
}

void applyStoredSoundSetting(engine::MenuItemImage* soundButton, const char* onPicture, const char* offPicture) {
    engine::AudioEngine& audio = engine::audio();
    if (engine::store().getBool(stored_keys::isSound)) {
        // The button is not touched on this path: it keeps the picture it was created with, so a
        // screen opened while music plays has to create it with the "on" picture.
        if (audio.isMusicPlaying()) return;
        audio.playMusic(kBackgroundMusic, true);
        audio.setEffectsVolume(1.0f);
        showItemPicture(soundButton, onPicture);
    } else {
        audio.pauseMusic();
        audio.setEffectsVolume(0.0f);
        showItemPicture(soundButton, offPicture);
    }
}

void toggleStoredSoundSetting(engine::MenuItemImage* soundButton, const char* onPicture, const char* offPicture,
                              MusicOnSoundOn music) {
    engine::AudioEngine& audio = engine::audio();
    engine::KeyValueStore& store = engine::store();
    // The flag still holds the state before the press, so true means that this press switches the
    // sound off.
    if (store.getBool(stored_keys::isSound)) {
        audio.pauseMusic();
        audio.setEffectsVolume(0.0f);
        showItemPicture(soundButton, offPicture);
        store.setBool(stored_keys::isSound, false);
        return;
    }
    switch (music) {
        case MusicOnSoundOn::restart:
            audio.playMusic(kBackgroundMusic, true);
            break;
        case MusicOnSoundOn::resumeOrStart:
            // This relies on isMusicPlaying() staying true for a started track that is paused; if
            // it were false then, the track would start over instead of resuming.
            if (audio.isMusicPlaying()) {
                audio.resumeMusic();
            } else {
                audio.playMusic(kBackgroundMusic, true);
            }
            break;
        case MusicOnSoundOn::resumeThenStartIfNone:
            audio.resumeMusic();
            break;
    }
    audio.setEffectsVolume(1.0f);
    // Asked only after resumeMusic() above, so a track that was resumed is not started a second
    // time.
    if (music == MusicOnSoundOn::resumeThenStartIfNone && !audio.isMusicPlaying())
        audio.playMusic(kBackgroundMusic, true);
    showItemPicture(soundButton, onPicture);
    store.setBool(stored_keys::isSound, true);
}

}  // namespace scene_helpers
