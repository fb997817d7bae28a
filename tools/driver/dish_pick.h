#pragma once
#include <functional>
#include <string>

namespace driver {

class Session;

// On the dish selection (once its input is on): drags the dish strip until the dish button
// `index` ("dishButtons<index>") is in the middle and taps it; a dish locked behind a rewarded
// video is unlocked as a player does it (the video offer, the host's reward) and picked
// again. False with `failure` filled when the selection or the unlock did not come in time.
// `said`, where given, hears each move as it is made.
bool pickDish(Session& session, int index, std::string& failure,
              const std::function<void(const std::string&)>& said = nullptr);

}  // namespace driver
