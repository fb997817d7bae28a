/*
 * Defines the shared game state with its reset, and builds the numbered settings keys from fixed
 * patterns.
 */
#include "app/game_state.h"
#include "app/scene_helpers.h"

#include <cstdio>

GameState gameState;

// Overwriting the state also releases its references to downloaded pictures.
void resetGameState() { gameState = GameState(); }

namespace stored_keys {
namespace {

using scene_helpers::numbered;

}  // namespace

// Item 515 gives "V4VC_PlayVideo515".
std::string playVideo(int videoItemNumber) { return numbered("V4VC_PlayVideo%d", videoItemNumber); }
std::string isWebPosterLoadedInCache(int slot) { return numbered("isWebPosterLoadedInCache%d", slot); }
std::string webPosterGameLink(int slot) { return numbered("webPosterGameLink%d", slot); }

}  // namespace stored_keys
