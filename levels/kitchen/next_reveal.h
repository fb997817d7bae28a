#pragma once
#include <functional>

class LevelFrame;

// The hidden Next (or camera) button comes in once a step's task is done: enabled at once,
// shown 0.5 s later with the frame's end burst (a firework), and, where the step says so, a
// praise voice 1 s after that. The button runs it, so every call starts a reveal of its own.
void revealNextButton(LevelFrame& step, bool praise);

// The same without the wait: enabled and shown at once with the end burst, then `touchesOn`,
// then, where asked, the praise voice.
void showNextButton(LevelFrame& step, const std::function<void()>& touchesOn, bool praise);
