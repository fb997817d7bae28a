// The game operations that scripts and tests reach by name (`go OPERATION`). Scene navigation
// registers here as it is built, e.g. registry["onLevelSelect"] = [] { ScreenManager::onLevelSelect(); };
#include "tools/driver/registry.h"

namespace driver {

void registerGameOperations(Registry& registry) { (void)registry; }

}  // namespace driver
