#pragma once
#include <functional>
#include <string>

namespace driver {

class Session;

// Plays the croissant dish the way a player would, through the real touch dispatch, by the
// steps' node names; every wait is for something to be seen (a scene, a ready tool, a button,
// the input coming on), bounded by a timeout. For the end-to-end tests and the runner's demo.
namespace croissant_play {

// Called once a step has done what it is for, just before its Next or camera is pressed (a
// screenshot).
using Moment = std::function<void(const std::string& what)>;

// From the dish selection (its touches on): unlocks the croissant behind its video, picks it
// and plays the five steps; returns once the photo screen runs. False with `failure` filled
// when something did not come in time.
bool playDish(Session& session, std::string& failure, const Moment& moment = {});

// Each starts with the step running (its fade may still run) and returns once the next scene
// runs: step 1 -> Croissant_Level2, step 2 -> Croissant_Level3, step 3 (both croissants) ->
// Croissant_Level4, step 4 -> Croissant_Level5, step 5 -> Certificate.
bool playStep1(Session& session, std::string& failure, const Moment& moment = {});
bool playStep2(Session& session, std::string& failure, const Moment& moment = {});
bool playStep3(Session& session, std::string& failure, const Moment& moment = {});
bool playStep4(Session& session, std::string& failure, const Moment& moment = {});
bool playStep5(Session& session, std::string& failure, const Moment& moment = {});

}  // namespace croissant_play
}  // namespace driver
