#pragma once
#include "engine/application.h"

// The game's application object: the engine calls its four hooks. It holds no state of its own.
class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};
