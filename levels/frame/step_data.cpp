/*
 * Finds a numbered sound by linear scan; the first match wins.
 */
#include "levels/frame/step_data.h"

const SoundEntry* findSound(const StepData& step, int number) {
    for (const SoundEntry& entry : step.sounds)
        if (entry.number == number) return &entry;
    return nullptr;
}
