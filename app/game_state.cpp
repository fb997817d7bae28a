#include "app/game_state.h"
#include "app/scene_helpers.h"

#include <cstdio>

int FoodIndex = 1;
int LevelNumber = 0;
int indexScene = 0;
int loadingScreenTag = 0;
int adTypeIndex = 0;
int RingIndex = 0;
int AlertIndex = 0;
int AlertIndexEx = 0;
int AlertIndex_MoreGame = 0;
int requestVideoItemIndex = 1;

bool AdManage = false;
bool IsBannerShow = false;
bool isAvail = false;
int bannerAdLocation = 0;
int deviceOrientation = 0;
int AccountNo = 1;
int BannerSec = 0;
int WhichGame = 0;
int BannerNo = 0;
bool isDebug = false;

// Build settings (compile definitions).
const char* AppActivityClassName = APP_ACTIVITY_CLASS_NAME;
const char* InternetClassName = INTERNET_CLASS_NAME;

int selectedShape = 1;
int SelecetedFruitIndex = 1;
int SelectedPlate = 1;
int SelectedGlass = 7;
int SelectedSpoon = 6;
int SelectedSouce = 0;
int RollCount = 0;

int isWebPosterLoaded = 3;
bool isLoadChartBoost = false;
bool isNewGameTextureLoaded = false;
engine::TexturePtr webNewGameTexture;
std::string webIconLink_Stable;
WebTexts webStrIconURL1;
WebTexts webStrMoregameURL1;
std::string webPosterURL;
std::string webPosterGameLink;
WebTexts webStrIconURL;
WebTexts webStrMoregameURL;
WebTexts webStrName;
WebTextures webTexture;
int isLoadedAllImageFromServer = 0;
int CallCount = 16;

void resetGameState() {
    FoodIndex = 1;
    LevelNumber = 0;
    indexScene = 0;
    loadingScreenTag = 0;
    adTypeIndex = 0;
    RingIndex = 0;
    AlertIndex = 0;
    AlertIndexEx = 0;
    AlertIndex_MoreGame = 0;
    requestVideoItemIndex = 1;

    AdManage = false;
    IsBannerShow = false;
    isAvail = false;
    bannerAdLocation = 0;
    deviceOrientation = 0;
    AccountNo = 1;
    BannerSec = 0;
    WhichGame = 0;
    BannerNo = 0;
    isDebug = false;
    AppActivityClassName = APP_ACTIVITY_CLASS_NAME;
    InternetClassName = INTERNET_CLASS_NAME;

    selectedShape = 1;
    SelecetedFruitIndex = 1;
    SelectedPlate = 1;
    SelectedGlass = 7;
    SelectedSpoon = 6;
    SelectedSouce = 0;
    RollCount = 0;

    isWebPosterLoaded = 3;
    isLoadChartBoost = false;
    isNewGameTextureLoaded = false;
    webNewGameTexture.reset();
    webIconLink_Stable.clear();
    webStrIconURL1.fill(std::string());
    webStrMoregameURL1.fill(std::string());
    webPosterURL.clear();
    webPosterGameLink.clear();
    webStrIconURL.fill(std::string());
    webStrMoregameURL.fill(std::string());
    webStrName.fill(std::string());
    webTexture.fill(nullptr);
    isLoadedAllImageFromServer = 0;
    CallCount = 16;
}

namespace stored_keys {
namespace {

using scene_helpers::numbered;

}  // namespace

std::string playVideo(int videoItemNumber) { return numbered("V4VC_PlayVideo%d", videoItemNumber); }
std::string isWebPosterLoadedInCache(int slot) { return numbered("isWebPosterLoadedInCache%d", slot); }
std::string webPosterGameLink(int slot) { return numbered("webPosterGameLink%d", slot); }

}  // namespace stored_keys
