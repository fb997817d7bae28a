#pragma once
#include <functional>
#include <string>

namespace driver {

class Session;

// Plays the bacon-and-ham dish the way a player would, through the real touch dispatch, by the
// steps' node names; every wait is for something to be seen (a scene, the input, a button),
// bounded by a timeout. For the end-to-end tests and the runner's demo.
namespace baconham_play {

// Called once a step has done what it is for, just before its Next or camera is pressed (a
// screenshot).
using Moment = std::function<void(const std::string& what)>;

// From the dish selection (its touches on): picks bacon and ham (unlocking it as a player
// does) and plays the three steps; returns once the photo screen runs. False with `failure`
// filled when something did not come in time.
bool playDish(Session& session, std::string& failure, const Moment& moment = {});

// Each starts with the step running (its fade may still run) and returns once the next scene
// runs: step 1 -> BaconHam_Level2, step 2 -> BaconHam_Level3, step 3 -> Certificate.
bool playStep1(Session& session, std::string& failure, const Moment& moment = {});
bool playStep2(Session& session, std::string& failure, const Moment& moment = {});
bool playStep3(Session& session, std::string& failure, const Moment& moment = {});

}  // namespace baconham_play
}  // namespace driver
