#pragma once
#include <functional>
#include <string>

namespace driver {

class Session;

// Plays the five egg-muffin steps the way a player would, through the real touch dispatch, by
// the steps' node names; every wait is for something to be seen (a scene, a tool's ready tag,
// the input coming back, a button), bounded by a timeout. For the end-to-end test and the
// runner's demo, which picks the dish first.
namespace eggmuffin_play {

// Called once a step has done what it is for, just before its Next or camera is pressed (a
// screenshot).
using Moment = std::function<void(const std::string& what)>;

// Each starts with the step running (its fade may still run) and returns once the next scene
// runs: step 1 -> Egg_Muffin_2, ..., step 4 -> Egg_Muffin_5, step 5 -> Certificate. False with
// `failure` filled when something did not come in time.
bool playStep1(Session& session, std::string& failure, const Moment& moment = {});
bool playStep2(Session& session, std::string& failure, const Moment& moment = {});
bool playStep3(Session& session, std::string& failure, const Moment& moment = {});
bool playStep4(Session& session, std::string& failure, const Moment& moment = {});
bool playStep5(Session& session, std::string& failure, const Moment& moment = {});

}  // namespace eggmuffin_play
}  // namespace driver
