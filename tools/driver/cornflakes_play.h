#pragma once
#include <functional>
#include <string>

namespace driver {

class Session;

// Plays the corn-flakes dish the way a player would, through the real touch dispatch, by the
// steps' node names; every wait is for something to be seen (a scene, a ready tool, a button),
// bounded by a timeout. For the runner's demo (tools/runner/dish_demos.h), which picks the dish
// in the dish selection, and the end-to-end test.
namespace cornflakes_play {

// Called once a step has done what it is for, just before its Next or camera is pressed (a
// screenshot).
using Moment = std::function<void(const std::string& what)>;

// Each starts with the step running (its fade may still run) and returns once the next scene
// runs: step 1 -> CornFlakes_Level2, step 2 -> Certificate.
bool playStep1(Session& session, std::string& failure, const Moment& moment = {});
bool playStep2(Session& session, std::string& failure, const Moment& moment = {});

}  // namespace cornflakes_play
}  // namespace driver
