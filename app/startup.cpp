#include "app/startup.h"

#include "app/game_application.h"
#include "engine/log.h"

namespace {
// Never deleted: the object lives as long as the process, and running its destructor among
// the static destructors at exit would reach into an engine that may be gone already.
GameApplication* applicationOwner = nullptr;
}  // namespace

void gameStartup() {
    engine::log("main: gameStartup");
    // The object holds no state, so one made by an earlier call (the library's load, then the
    // embedder) serves as well as a new one; replacing it would end the audio of a running engine.
    if (applicationOwner) return;
    applicationOwner = new GameApplication();
}

void gameLaunch() {
    engine::Application* application = engine::Application::getInstance();
    if (!application) {
        engine::log("gameLaunch: no application (gameStartup was not called)");
        return;
    }
    application->initGLContextAttrs();
    application->applicationDidFinishLaunching();
}
