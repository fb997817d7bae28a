#pragma once
#include <functional>
#include <map>
#include <string>

namespace driver {

using Operation = std::function<void()>;
using Registry = std::map<std::string, Operation>;

// Game operations by name, for the runner's `go OPERATION` and for tests (scene navigation:
// the operations of ScreenManager). Filled by registerGameOperations() (game_operations.cpp)
// on first use; more may be added at run time.
Registry& operations();

// The Java host's native calls into the game by their Java names, for `host METHOD`:
// myCppFunction, myInternetMessage, AvailAd, NotAvailAd, ShowBannerAd, HideBannerAd,
// initGameViaNative, endGame.
Registry& hostNativeCalls();

// Where the game's operations are listed.
void registerGameOperations(Registry& registry);

}  // namespace driver
