// The game state's values at load, and the stored keys formed with a number.
#include <gtest/gtest.h>

#include <string>

#include "app/game_state.h"

namespace {

void scramble() {
    FoodIndex = LevelNumber = indexScene = loadingScreenTag = adTypeIndex = 9;
    RingIndex = AlertIndex = AlertIndexEx = AlertIndex_MoreGame = requestVideoItemIndex = 9;
    AdManage = IsBannerShow = isAvail = isDebug = true;
    bannerAdLocation = deviceOrientation = AccountNo = BannerSec = WhichGame = BannerNo = 9;
    AppActivityClassName = InternetClassName = "x";
    selectedShape = SelecetedFruitIndex = SelectedPlate = SelectedGlass = SelectedSpoon = SelectedSouce = RollCount = 9;
    isWebPosterLoaded = isLoadedAllImageFromServer = CallCount = 9;
    isLoadChartBoost = isNewGameTextureLoaded = true;
    webNewGameTexture = std::make_shared<engine::Texture>(engine::Image{}, "icon");
    webIconLink_Stable = webPosterURL = webPosterGameLink = "x";
    for (WebTexts* texts : {&webStrIconURL1, &webStrMoregameURL1, &webStrIconURL, &webStrMoregameURL, &webStrName})
        texts->back() = "x";
    webTexture.front() = webNewGameTexture;
}

TEST(GameState, ResetGivesTheValuesOfAFreshProcess) {
    scramble();
    resetGameState();

    const struct {
        const char* name;
        int value;
        int atLoad;
    } ints[] = {
        {"FoodIndex", FoodIndex, 1},
        {"LevelNumber", LevelNumber, 0},
        {"indexScene", indexScene, 0},
        {"loadingScreenTag", loadingScreenTag, 0},
        {"adTypeIndex", adTypeIndex, 0},
        {"RingIndex", RingIndex, 0},
        {"AlertIndex", AlertIndex, 0},
        {"AlertIndexEx", AlertIndexEx, 0},
        {"AlertIndex_MoreGame", AlertIndex_MoreGame, 0},
        {"requestVideoItemIndex", requestVideoItemIndex, 1},
        {"AdManage", AdManage, 0},
        {"IsBannerShow", IsBannerShow, 0},
        {"isAvail", isAvail, 0},
        {"bannerAdLocation", bannerAdLocation, 0},
        {"deviceOrientation", deviceOrientation, 0},
        {"AccountNo", AccountNo, 1},
        {"BannerSec", BannerSec, 0},
        {"WhichGame", WhichGame, 0},
        {"BannerNo", BannerNo, 0},
        {"isDebug", isDebug, 0},
        {"selectedShape", selectedShape, 1},
        {"SelecetedFruitIndex", SelecetedFruitIndex, 1},
        {"SelectedPlate", SelectedPlate, 1},
        {"SelectedGlass", SelectedGlass, 7},
        {"SelectedSpoon", SelectedSpoon, 6},
        {"SelectedSouce", SelectedSouce, 0},
        {"RollCount", RollCount, 0},
        {"isWebPosterLoaded", isWebPosterLoaded, 3},
        {"isLoadChartBoost", isLoadChartBoost, 0},
        {"isNewGameTextureLoaded", isNewGameTextureLoaded, 0},
        {"isLoadedAllImageFromServer", isLoadedAllImageFromServer, 0},
        {"CallCount", CallCount, 16},
    };
    for (const auto& global : ints) EXPECT_EQ(global.value, global.atLoad) << global.name;

    EXPECT_STREQ(AppActivityClassName, APP_ACTIVITY_CLASS_NAME);
    EXPECT_STREQ(InternetClassName, "com/tolbrinex/dawnskilletjamboree/Connectivity");
    EXPECT_EQ(webNewGameTexture, nullptr);
    EXPECT_EQ(webIconLink_Stable + webPosterURL + webPosterGameLink, "");
    for (const WebTexts* texts : {&webStrIconURL1, &webStrMoregameURL1, &webStrIconURL, &webStrMoregameURL, &webStrName}) {
        for (const std::string& text : *texts) EXPECT_EQ(text, "");
    }
    for (const engine::TexturePtr& texture : webTexture) EXPECT_EQ(texture, nullptr);
}

TEST(GameState, NumberedKeysUseDecimalsWithoutLeadingZeros) {
    EXPECT_EQ(stored_keys::playVideo(515), "V4VC_PlayVideo515");
    EXPECT_EQ(stored_keys::playVideo(7), "V4VC_PlayVideo7");
    EXPECT_EQ(stored_keys::isWebPosterLoadedInCache(3), "isWebPosterLoadedInCache3");
    EXPECT_EQ(stored_keys::webPosterGameLink(5), "webPosterGameLink5");
}

}  // namespace
