// The game state's values at load, and the stored keys formed with a number.
#include <gtest/gtest.h>

#include <string>

#include "app/game_state.h"

namespace {

// Gives the fields values that differ from their load values, so that a field the reset forgets
// stays visible. 9 works for the numbers because none of them loads as 9. A field added to the
// game state needs a line here and a check in the test below.
void scramble() {
    gameState.FoodIndex = gameState.LevelNumber = gameState.indexScene = gameState.loadingScreenTag = gameState.adTypeIndex = 9;
    gameState.RingIndex = gameState.AlertIndex = gameState.AlertIndexEx = gameState.AlertIndex_MoreGame = gameState.requestVideoItemIndex = 9;
    gameState.AdManage = gameState.IsBannerShow = gameState.isAvail = gameState.isDebug = true;
    gameState.bannerAdLocation = gameState.deviceOrientation = gameState.AccountNo = gameState.BannerSec = gameState.WhichGame = gameState.BannerNo = 9;
    gameState.AppActivityClassName = gameState.InternetClassName = "x";
    gameState.selectedShape = gameState.SelecetedFruitIndex = gameState.SelectedPlate = gameState.SelectedGlass = gameState.SelectedSpoon = gameState.SelectedSouce = gameState.RollCount = 9;
    gameState.isWebPosterLoaded = gameState.isLoadedAllImageFromServer = gameState.CallCount = 9;
    gameState.isLoadChartBoost = gameState.isNewGameTextureLoaded = true;
    // Built from an empty image; only a non-null pointer is needed to show that the reset lets go
    // of it.
    gameState.webNewGameTexture = std::make_shared<engine::Texture>(engine::Image{}, "icon");
    gameState.webIconLink_Stable = gameState.webPosterURL = gameState.webPosterGameLink = "x";
    // Marks only the last text of each list, so a reset that stops short of the end is caught.
    for (WebTexts* texts : {&gameState.webStrIconURL1, &gameState.webStrMoregameURL1, &gameState.webStrIconURL, &gameState.webStrMoregameURL, &gameState.webStrName})
        texts->back() = "x";
    // Here the first slot is marked, with the same texture, which the reset must release in both
    // places.
    gameState.webTexture.front() = gameState.webNewGameTexture;
}

TEST(GameState, ResetGivesTheValuesOfAFreshProcess) {
    // Without this the test could pass on values that were still untouched since the start.
    scramble();
    resetGameState();

    // Flags and numbers share one table because a bool converts to 0 or 1; a load value of 0
    // therefore means false for a flag.
    const struct {
        const char* name;
        int value;
        int atLoad;
    } ints[] = {
        {"FoodIndex", gameState.FoodIndex, 1},
        {"LevelNumber", gameState.LevelNumber, 0},
        {"indexScene", gameState.indexScene, 0},
        {"loadingScreenTag", gameState.loadingScreenTag, 0},
        {"adTypeIndex", gameState.adTypeIndex, 0},
        {"RingIndex", gameState.RingIndex, 0},
        {"AlertIndex", gameState.AlertIndex, 0},
        {"AlertIndexEx", gameState.AlertIndexEx, 0},
        {"AlertIndex_MoreGame", gameState.AlertIndex_MoreGame, 0},
        {"requestVideoItemIndex", gameState.requestVideoItemIndex, 1},
        {"AdManage", gameState.AdManage, 0},
        {"IsBannerShow", gameState.IsBannerShow, 0},
        {"isAvail", gameState.isAvail, 0},
        {"bannerAdLocation", gameState.bannerAdLocation, 0},
        {"deviceOrientation", gameState.deviceOrientation, 0},
        {"AccountNo", gameState.AccountNo, 1},
        {"BannerSec", gameState.BannerSec, 0},
        {"WhichGame", gameState.WhichGame, 0},
        {"BannerNo", gameState.BannerNo, 0},
        {"isDebug", gameState.isDebug, 0},
        {"selectedShape", gameState.selectedShape, 1},
        {"SelecetedFruitIndex", gameState.SelecetedFruitIndex, 1},
        {"SelectedPlate", gameState.SelectedPlate, 1},
        {"SelectedGlass", gameState.SelectedGlass, 7},
        {"SelectedSpoon", gameState.SelectedSpoon, 6},
        {"SelectedSouce", gameState.SelectedSouce, 0},
        {"RollCount", gameState.RollCount, 0},
        {"isWebPosterLoaded", gameState.isWebPosterLoaded, 3},
        {"isLoadChartBoost", gameState.isLoadChartBoost, 0},
        {"isNewGameTextureLoaded", gameState.isNewGameTextureLoaded, 0},
        {"isLoadedAllImageFromServer", gameState.isLoadedAllImageFromServer, 0},
        {"CallCount", gameState.CallCount, 16},
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run lists every wrong field by name.
    for (const auto& global : ints) EXPECT_EQ(global.value, global.atLoad) << global.name;

    // Compares the characters; EXPECT_EQ on C strings would compare addresses.
    EXPECT_STREQ(gameState.AppActivityClassName, APP_ACTIVITY_CLASS_NAME);
    EXPECT_STREQ(gameState.InternetClassName, "com/tolbrinex/dawnskilletjamboree/Connectivity");
    EXPECT_EQ(gameState.webNewGameTexture, nullptr);
    // The joined text is empty only if all three parts are, though a failure does not say which
    // one was left over.
    EXPECT_EQ(gameState.webIconLink_Stable + gameState.webPosterURL + gameState.webPosterGameLink, "");
    for (const WebTexts* texts : {&gameState.webStrIconURL1, &gameState.webStrMoregameURL1, &gameState.webStrIconURL, &gameState.webStrMoregameURL, &gameState.webStrName}) {
        for (const std::string& text : *texts) EXPECT_EQ(text, "");
    }
    // Covers all slots, not just the one that scramble filled.
    for (const engine::TexturePtr& texture : gameState.webTexture) EXPECT_EQ(texture, nullptr);
}

// These keys name values already saved on a device, so a change in their form would lose them. 7
// must give a plain 7, not 07 or 007.
TEST(GameState, NumberedKeysUseDecimalsWithoutLeadingZeros) {
    EXPECT_EQ(stored_keys::playVideo(515), "V4VC_PlayVideo515");
    EXPECT_EQ(stored_keys::playVideo(7), "V4VC_PlayVideo7");
    EXPECT_EQ(stored_keys::isWebPosterLoadedInCache(3), "isWebPosterLoadedInCache3");
    EXPECT_EQ(stored_keys::webPosterGameLink(5), "webPosterGameLink5");
}

}  // namespace
