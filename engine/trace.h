#pragma once
#include <functional>
#include <string>

namespace engine {

// One observable event of the system, with the simulated time it happened at.
// Categories: "scene", "host", "sound", "music", "key", "file", "log", "system", "http".
using TraceSink = std::function<void(double time, const std::string& category, const std::string& text)>;

void setTraceSink(TraceSink sink);
void trace(const std::string& category, const std::string& text);

}  // namespace engine
