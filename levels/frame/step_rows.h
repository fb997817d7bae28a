/*
 * Builds the rows of a StepData table from short calls. The helpers fill aggregates by position,
 * so the values in their braces have to follow the field order of the row types in step_data.h,
 * and default arguments let a step leave out trailing values. The rows and constants are
 * constexpr; the sound entries are inline functions that build a new entry at each call.
 */
#pragma once
#include <array>
#include <initializer_list>

#include "engine/node.h"
#include "levels/frame/step_data.h"

// Short forms for writing a step's StepData row in its own file:
//
//     using namespace step_rows;
//     const StepData kFrame{setUp(kPlainBackground, 281, B::Hidden, P::None, true, Off::AfterNote),
//                           bar(10, kNext, 585, 590, false), ...};
namespace step_rows {

using B = Banner;
using P = Preload;
using Off = InputOffAtSetUp;
using G = Guard;

constexpr int kNoTag = engine::kNoTag;
constexpr const char* kPlainBackground = "scene1_bg.png";
constexpr const char* kNext = "BT_Level_Next.png";
constexpr const char* kCamera = "BT_Camera.png";
constexpr const char* kClick = "playSound.mp3";
constexpr const char* kCameraClick = "camera.mp3";
constexpr float kLeaveMusic = -1.0f;  // the music volume stays as it is
constexpr unsigned kAllTicks = 0xffu;
constexpr float kNotShifted = 0;
constexpr float kNoIngredients = 0;  // bar(): the step has no ingredients button
constexpr engine::Vec2 kAtOrigin{0, 0};

// --- set-up ---
constexpr SetUpRow setUp(const char* background, float shiftConstant, Banner banner, Preload preload, bool note,
                         InputOffAtSetUp off, const char* playedKey = nullptr) {
    return {background, shiftConstant, banner, preload, note, off, playedKey};
}

// --- menu bar ---
constexpr MenuBarRow bar(int z, const char* next, float nextY, float ingredientsY, bool always, int tag = kNoTag) {
    // The flag for the ingredients button is derived from its height: 580 turns it on, while
    // kNoIngredients (0) turns it off, so a real button needs a height above 0.
    return {z, next, nextY, tag, ingredientsY > 0, ingredientsY, always};
}

// --- notes popup ---
constexpr std::array<float, kMaxTicks> xs(float x) { return {x, x, x, x, x, x, x, x}; }
// Sets bit i for tick i, counted from 0: ticks({0, 2}) gives 1 | 4 = 5. An empty list gives 0. An
// index has to be non-negative and below the bit width of unsigned, or the shift is undefined.
constexpr unsigned ticks(std::initializer_list<int> shown) {
    unsigned mask = 0;
    for (int i : shown) mask |= 1u << i;
    return mask;
}
constexpr GuardRow guardedByNotes{G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer};

// --- hand-over ---
constexpr Handover none{Leave::None, nullptr, 0};
constexpr Handover openStep(const char* step) { return {Leave::OpenStep, step, 0}; }
constexpr Handover openStepInputOff(const char* step, int loadingTag = 0) {
    return {Leave::OpenStepInputOff, step, loadingTag};
}
constexpr Handover dishPhotoFade{Leave::DishPhotoFade, nullptr, 0};
constexpr Handover ownWay{Leave::StepsOwn, nullptr, 0};

// --- sounds ---
inline SoundEntry open1() { return {1, "popup_open.mp3", false, kLeaveMusic}; }
inline SoundEntry close2() { return {2, "pop_up_close.mp3", false, kLeaveMusic}; }
inline SoundEntry once(int n, const char* file) { return {n, file, false, kLeaveMusic}; }
inline SoundEntry looped(int n, const char* file) { return {n, file, true, kLeaveMusic}; }
// Entry 99 carries no file name. It differs from stopAllMusicBack in the volume alone: kLeaveMusic
// here, 1.0 there.
inline SoundEntry stopAll() { return {99, nullptr, false, kLeaveMusic}; }
inline SoundEntry stopAllMusicBack() { return {99, nullptr, false, 1.0f}; }
constexpr DragSound noDrag{nullptr, 0};
constexpr DragSound soapDrag{"rubbing_soap.mp3", 0.5f};

// --- bursts ---
constexpr SuccessBurst nothing1{Burst::None, Voice::None, TickGate::None, 0, false};
constexpr SuccessBurst success(Burst burst, Voice voice, bool raised = false) {
    return {burst, voice, TickGate::None, 0, raised};
}
constexpr SuccessBurst ticking(TickGate gate, int value, bool raised = false) {
    return {Burst::Sparkle, Voice::Always, gate, value, raised};
}
constexpr EndBurst revealFirework{true, Burst::Firework};
constexpr EndBurst revealSparkle{true, Burst::Sparkle};
constexpr EndBurst firework{false, Burst::Firework};

}  // namespace step_rows
