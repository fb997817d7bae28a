#pragma once
#include <string>

namespace driver {

class Session;

namespace dish_pick {

// On the dish selection (waiting for its touches): drags the dish strip until the dish button
// `dishButton` (its index in the strip, 0 first) is in the middle and taps it; a dish locked
// behind a rewarded video is unlocked as a player does (the offer's video button, the host
// reporting the video watched) and tapped again. False with `failure` filled when something
// did not come in time.
bool pickDish(Session& session, std::string& failure, int dishButton);

}  // namespace dish_pick
}  // namespace driver
