#pragma once
#include "engine/action.h"

// The blinking hint on a tap target (pulseHint): endlessly shown, scaled to `low` in 0.5 s and
// back to `high` in 0.5 s, hidden, and after 0.5 s shown again. The scales are the node's own.
// It is never stopped: a used target's hint is set to opacity 0 and goes on pulsing unseen.
namespace kitchen {

engine::ActionPtr pulseHint(float low = 0.9f, float high = 1.0f);

}  // namespace kitchen
