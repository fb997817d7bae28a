/*
 * Builds an endless 1.5 s cycle: shown for 1 s while scaling, then hidden for 0.5 s.
 */
#include "levels/kitchen/pulse_hint.h"

namespace kitchen {

engine::ActionPtr pulseHint(float low, float high) {
    return engine::repeatForever(engine::sequence(engine::show(), engine::scaleTo(0.5f, low), engine::scaleTo(0.5f, high),
                                                  engine::hide(), engine::delayTime(0.5f)));
}

}  // namespace kitchen
