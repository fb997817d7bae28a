#pragma once
#include <functional>
#include <string>

class LevelFrame;

namespace driver {

class Session;

// Plays omelet steps 3 to 5 the way a player would, through the real touch dispatch, by the
// steps' node names; every wait is for something to be seen (a scene, a button), bounded by a
// timeout. For the end-to-end tests and the runner's demo.
namespace omelet_play {

// Called once a step has done what it is for, just before its Next is pressed (a screenshot).
using Moment = std::function<void(const std::string& what)>;

// Each starts with the step running (its fade may still run) and returns once the next scene
// runs: step 3 -> Omelet_Level4 (through the loading popup), step 4 -> Omelet_Level5, step 5 ->
// Certificate. False with `failure` filled when something did not come in time.
bool playStep3(Session& session, std::string& failure, const Moment& moment = {});
bool playStep4(Session& session, std::string& failure, const Moment& moment = {});
bool playStep5(Session& session, std::string& failure, const Moment& moment = {});

// The running step layer, or null.
LevelFrame* runningStep(Session& session);

// Waits (at most `timeout` seconds) until `scene` runs and its fade has ended.
bool waitForScene(Session& session, const std::string& scene, double timeout);

}  // namespace omelet_play
}  // namespace driver
