/*
 * Records each request in memory and writes a trace line, without calling the platform.
 */
#include "engine/system_services.h"

#include "engine/trace.h"

namespace engine {

void SystemServices::showMessageBox(const std::string& message, const std::string& title) {
    messageBoxes_.push_back({message, title});
    trace("system", "message box " + title + ": " + message);
}

bool SystemServices::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    trace("system", "open url " + url);
    // An empty address is recorded and traced too, but reported as not opened.
    return !url.empty();
}

void SystemServices::endGame() {
    endRequested_ = true;
    trace("system", "end game");
}

}  // namespace engine
