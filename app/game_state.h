#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "engine/texture.h"

// The game state: the values that scenes, popups and the host bridge share instead of holding
// references to each other (one GameState, `gameState`), and the keys of the settings they keep
// in the engine's key-value store. The state is read and assigned directly, on the frame thread
// only (the host's native calls are posted there). Each member starts at its value at load.

// The web lists keep at most this many entries.
constexpr std::size_t kWebListCapacity = 100;
using WebTexts = std::array<std::string, kWebListCapacity>;
// Pictures downloaded once and reused by later scenes in the run. They hold their own
// reference, so a picture outlives the scene that first showed it.
using WebTextures = std::array<engine::TexturePtr, kWebListCapacity>;

struct GameState {
    // --- Navigation and popup signals ---
    int FoodIndex = 1;  // dish being cooked, 1 omelet .. 7 egg muffin
    int LevelNumber = 0;  // step within its dish; 0 on the title and dish selection
    int indexScene = 0;  // 0 while the title screen is current, 1 elsewhere
    int loadingScreenTag = 0;  // where the loading popup goes once its bar completes
    int adTypeIndex = 0;  // 1 = the next loading popup may show an interstitial
    int RingIndex = 0;  // 20 = a popup has just closed
    int AlertIndex = 0;  // mode of the web poster popup (201, 202)
    int AlertIndexEx = 0;  // mode of the multi-purpose popup (3, 31, 51, 61, 199)
    int AlertIndex_MoreGame = 0;  // mode of the more-games popup (200)
    int requestVideoItemIndex = 1;  // item number whose rewarded video was offered last

    // --- Advertising and host state ---
    bool AdManage = false;  // true = the advertising layer shows no banner at all
    bool IsBannerShow = false;  // true = the host has no banner, the layer shows its own
    bool isAvail = false;  // the host has an interstitial ready
    int bannerAdLocation = 0;  // 2 bottom, 1 top (2 from launch on)
    int deviceOrientation = 0;  // 1 landscape, 2 portrait (set at launch)
    int AccountNo = 1;  // picture set of the own banners; never written
    int BannerSec = 0;  // 0.1 s ticks of the banner rotation
    int WhichGame = 0;  // rotation step of the own banners, 1 to 3
    int BannerNo = 0;  // promoted game shown, 1 to 3
    bool isDebug = false;  // false = a step's Next button starts hidden

    // JNI class path of the host's main activity: every host call goes to it, except the
    // connectivity test, which goes to InternetClassName. Build settings; never written.
    const char* AppActivityClassName = APP_ACTIVITY_CLASS_NAME;
    const char* InternetClassName = INTERNET_CLASS_NAME;

    // --- Player choices carried between steps ---
    int selectedShape = 1;  // egg mould of fried-egg step 1
    int SelecetedFruitIndex = 1;  // fruit of juice step 1
    int SelectedPlate = 1;  // plate, shared by the omelet and croissant dishes
    int SelectedGlass = 7;  // glass of omelet step 4
    int SelectedSpoon = 6;  // spoon of omelet step 4
    int SelectedSouce = 0;  // sauce of croissant step 5
    int RollCount = 0;  // croissants already shaped in croissant step 3

    // --- Title screen and web content ---
    int isWebPosterLoaded = 3;  // 1 poster up, 2 poster/more-games just closed, 3 idle
    bool isLoadChartBoost = false;  // alternates the title's interstitial and poster
    bool isNewGameTextureLoaded = false;  // the new-game icon has been downloaded
    engine::TexturePtr webNewGameTexture;  // the downloaded new-game icon
    std::string webIconLink_Stable;  // store link of the new-game icon
    WebTexts webStrIconURL1;  // [0] picture address of the new-game icon
    WebTexts webStrMoregameURL1;  // [0] store link of the new-game icon
    std::string webPosterURL;  // picture address of the current poster
    std::string webPosterGameLink;  // store link of the current poster
    WebTexts webStrIconURL;  // more-games icon addresses
    WebTexts webStrMoregameURL;  // more-games store links
    WebTexts webStrName;  // more-games names
    WebTextures webTexture;  // more-games icons
    int isLoadedAllImageFromServer = 0;  // 1 = every more-games icon is in memory
    int CallCount = 16;  // more-games entries shown; never written
};
extern GameState gameState;


// Puts the game state back to its values at load (tests and fresh driver sessions; the game
// itself never calls it).
void resetGameState();

// --- Stored settings (key-value store) ---
// Absent keys read as false, 0 or empty. Keys with a number are formatted just before each
// access, in decimal without leading zeros.
namespace stored_keys {

constexpr const char* isSound = "isSound";                        // bool: music and effects on
constexpr const char* isFirstTime = "isFirstTime";                // bool: first-run defaults written
constexpr const char* getPosterTurnIndex = "getPosterTurnIndex";  // int: next web-poster slot 1..5
constexpr const char* V4VC_VideoAdd = "V4VC_VideoAdd";            // bool: a rewarded video was watched
constexpr const char* lastPosterWas = "lastPosterWas";            // int: slot of the last poster closed
constexpr const char* isScrollTime = "isScrollTime";              // int: dish-selection scroll demos shown
constexpr const char* isCroissantPlayed = "isCroissantPlayed";    // bool: croissant reached step 2
constexpr const char* isEggMuffinsPlayed = "isEggMuffinsPlayed";  // bool: egg muffin reached step 2

// bool "V4VC_PlayVideo%d": the item is unlocked by a watched rewarded video.
std::string playVideo(int videoItemNumber);
// bool "isWebPosterLoadedInCache%d": the poster picture of that slot is saved.
std::string isWebPosterLoadedInCache(int slot);
// text "webPosterGameLink%d": store link of that slot's poster.
std::string webPosterGameLink(int slot);

}  // namespace stored_keys
