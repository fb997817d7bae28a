#pragma once

class LevelFrame;

// The hidden Next (or camera) button comes in once a step's task is done: enabled at once,
// shown 0.5 s later with the frame's end burst (a firework), and, where the step says so, a
// praise voice 1 s after that. The button runs it, so every call starts a reveal of its own.
void revealNextButton(LevelFrame& step, bool praise);

// The same for the steps whose input stays off until the button shows: enabled at once, and
// 1 s later shown with the end burst, the input on and a praise voice.
void revealNextButtonWithInput(LevelFrame& step);
