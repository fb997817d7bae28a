/*
 * Keeps one process-wide pointer to the application constructed last; destroying an earlier one
 * leaves that pointer alone.
 */
#include "engine/application.h"

namespace engine {

namespace {
Application* runningApplication = nullptr;
}

Application::Application() { runningApplication = this; }

Application::~Application() {
    if (runningApplication == this) runningApplication = nullptr;
}

Application* Application::getInstance() { return runningApplication; }

}  // namespace engine
