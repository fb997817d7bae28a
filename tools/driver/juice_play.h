#pragma once
#include <functional>
#include <string>

namespace driver {

class Session;

// Plays the three juice steps the way a player would, through the real touch dispatch, by the
// steps' node names; every wait is for something to be seen (a scene, a button, the input
// coming on), bounded by a timeout. For the end-to-end tests and the runner's demo.
namespace juice_play {

// Called once a step has done what it is for, just before its Next is pressed (a screenshot).
using Moment = std::function<void(const std::string& what)>;

// Each starts with the step running (its fade may still run) and returns once the next scene
// runs: step 1 -> Juice_Level2, step 2 -> Juice_Level3, step 3 -> LastScreen. False with
// `failure` filled when something did not come in time. Step 1 chooses `fruit` (an unlocked
// one: 1, 3, 5 or 7), step 3 `straw` (1, 3, 5 or 7).
bool playStep1(Session& session, std::string& failure, const Moment& moment = {}, int fruit = 1);
bool playStep2(Session& session, std::string& failure, const Moment& moment = {});
bool playStep3(Session& session, std::string& failure, const Moment& moment = {}, int straw = 3);

// All three, from step 1 to the photo screen.
bool playDish(Session& session, std::string& failure, const Moment& moment = {});

}  // namespace juice_play
}  // namespace driver
