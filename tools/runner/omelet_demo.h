#pragma once
#include <functional>
#include <string>

#include "tools/driver/session.h"

namespace runner {

// The demo's omelet: from the dish selection (its touches on) through the steps, played by
// node names through the touch dispatch as a player would. `shot` takes a screenshot under
// the given file name. Returns an empty string when every step was reached, else what was
// not.
std::string playOmeletDemo(driver::Session& session, const std::function<void(const std::string&)>& shot);

}  // namespace runner
