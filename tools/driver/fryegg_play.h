#pragma once
#include <functional>
#include <string>

namespace driver {

class Session;

// Plays the fried-egg dish the way a player would, through the real touch dispatch, by the
// steps' node names; every wait is for something to be seen (a scene, the input, a button),
// bounded by a timeout. For the end-to-end tests and the runner's demo.
namespace fryegg_play {

// Called once a step has done what it is for, just before its Next or camera is pressed (a
// screenshot).
using Moment = std::function<void(const std::string& what)>;

// From the dish selection (its touches on): picks the fried egg and plays both steps; returns
// once the photo screen runs. False with `failure` filled when something did not come in time.
bool playDish(Session& session, std::string& failure, const Moment& moment = {});

// Each starts with the step running (its fade may still run) and returns once the next scene
// runs: step 1 -> FryEgg_Level2, step 2 -> Certificate. Step 1 chooses `mould` (1 to 6); a
// mould locked behind a video is unlocked first as a player does it (the offer, the host's
// reward).
bool playStep1(Session& session, std::string& failure, const Moment& moment = {}, int mould = 3);
bool playStep2(Session& session, std::string& failure, const Moment& moment = {});

}  // namespace fryegg_play
}  // namespace driver
