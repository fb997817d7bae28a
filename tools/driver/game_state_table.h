#pragma once
#include <string>
#include <vector>

namespace driver {

// The game state values that scripts read and set by name (`expect state`, `set state`): the
// single values of app/game_state.h and `toolPhase` of the running step.
std::vector<std::string> gameStateNames();

// The value as text ("12", "true", a text); false when the name is unknown or has no value
// now (`toolPhase` while no step runs), with `value` saying why.
bool readGameState(const std::string& name, std::string& value);

// Sets the value from text (whole numbers, true/false, any text for texts); empty when set,
// else why not.
std::string writeGameState(const std::string& name, const std::string& value);

}  // namespace driver
