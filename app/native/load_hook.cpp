// The shared library's load creates the application object, as the device's engine glue
// expects it to exist before any hook is called. gameStartup() is idempotent, so a later call
// from a load hook or the embedder does nothing.
#include "app/startup.h"

namespace {
__attribute__((constructor)) void createApplicationOnLoad() { gameStartup(); }
}  // namespace
