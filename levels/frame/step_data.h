#pragma once
#include <array>
#include <vector>

#include "engine/geometry.h"

// Everything in which the frames of the steps differ: one StepData row per step, written in
// the step's own file. The frame (levels/frame/level_frame.h) is written once and reads the
// row of the step it runs.

// --- set-up ---
enum class Banner { Hidden, Shown };        // the host's banner while the step runs
enum class Preload { None, ChartBoost, Admob };  // the interstitial the set-up asks the host to load
// Where the set-up switches the step's input off, relative to opening the recipe note.
enum class InputOffAtSetUp { Never, AfterNote, BeforeNote, WithoutNote };

struct SetUpRow {
    const char* background;   // the step's background picture, at design (512, 384)
    float shiftConstant;      // shiftX = (scaleX - baseScale) * this; 0 where nothing is shifted
    Banner banner;
    Preload preload;
    bool recipeNote;          // the set-up opens the recipe-note popup (croissant step 3: first roll only)
    InputOffAtSetUp inputOff;
    const char* playedKey;    // stored as true by the set-up (hides the dish's NEW label), or null
};

// --- menu bar and notes popup ---
struct MenuBarRow {
    int drawOrder;             // of the menu bar in the step
    const char* nextPicture;   // "BT_Level_Next.png" or "BT_Camera.png"
    float nextY;               // design y of the Next button (x is 956)
    int nextTag;               // engine::kNoTag unless the step's own Next handler counts stages in it
    bool hasIngredients;       // the step has an ingredients button (and so a notes popup that opens)
    float ingredientsY;        // design y of the ingredients button (x is 68)
    bool nextAlwaysHidden;     // Next starts hidden and disabled whatever isDebug holds
};

constexpr int kMaxTicks = 8;
struct NotesRow {
    const char* dishNote;
    int tickCount;
    std::array<float, kMaxTicks> tickX;  // in the dish note's own coordinates
    std::array<float, kMaxTicks> tickY;
    unsigned shownAtStart;               // bit i: ticks[i] is shown from the start
    engine::Vec2 boardRestDesign;        // board's resting point when there is no ingredients button
};

// --- guards and input switch ---
// What turns a press on a frame button away: the notes popup while it shows (or a board of
// the step's own that covers the buttons, see LevelFrame::boardCoversButtons).
enum class Guard { None, NotesLayer };

struct GuardRow {
    Guard menu;         // Menu, Home and More games
    Guard sound;
    Guard ingredients;  // tested after the button's pulse and click
    Guard next;
};

// --- Next button and hand-over ---
enum class NextPress {
    NextWait1,   // squeeze, then Next_Wait(1)
    NextWait3,   // squeeze, then Next_Wait(3)
    DishPhoto,   // squeeze, then the dish's photo operation
    DishHandler  // the step's own Next handler (dish code); the frame's does nothing
};

enum class Leave {
    None,              // the step has no such case
    OpenStep,          // the next step, through its opener
    OpenStepInputOff,  // input off, then the next step
    DishPhotoFade,     // the dish's photo screen through a 0.25 s fade, no purge, globals kept
    StepsOwn,          // the step's own way out (LevelFrame::leaveOwnWay)
};
struct Handover {
    Leave leave;
    const char* step = nullptr;  // OpenStep, OpenStepInputOff: the step to open, by name
    // OpenStepInputOff: where not 0, first adTypeIndex = 1 and loadingScreenTag = this (the
    // destination of a later loading popup).
    int loadingTag = 0;
};

struct NextRow {
    const char* pressSound;
    NextPress press;
    Handover case1;
    bool case2;  // Next_Wait(2) opens the recipe note
    Handover case3;
};

// --- sounds ---
// One numbered effect. A null file is the stop entry: stop every effect.
struct SoundEntry {
    int number;
    const char* file;
    bool loop;
    float musicVolumeFirst;  // set before the entry runs; negative: leave the music alone
};
struct DragSound {
    const char* file;  // null: the step has no drag sound
    float lockSeconds;
};

// --- particle bursts ---
enum class Burst { None, Sparkle, Particles, Stars, Firework, Steam, HotOil, Water, VegetablePieces };
enum class Voice { None, Always, Throttled };
enum class TickGate { None, AtMost, Equal };  // when the success burst shows the next recipe tick
struct SuccessBurst {  // kind 1
    Burst burst;
    Voice voice;
    TickGate gate;
    int gateValue;
    bool raised;  // drawn above everything (global z 1)
};
struct EndBurst {  // kind 2
    bool reveal;  // enables and shows the Next button first
    Burst burst;
};
struct ExtraBurst {
    int kind;
    Burst burst;
};
struct BurstRow {
    SuccessBurst success;
    EndBurst end;
    std::vector<ExtraBurst> extras;
};

// --- per-frame poll ---
// What runs once, on the update after the first popup closed.
enum class StartHook {
    None,
    ToolEntry,  // the step's ToolEntry on the next action update
    StepsOwn,   // the step's own start (LevelFrame::runOwnStartHook)
};

struct StepData {
    SetUpRow setUp;
    MenuBarRow menuBar;
    NotesRow notes;
    GuardRow guards;
    NextRow next;
    std::vector<SoundEntry> sounds;
    DragSound dragSound;
    BurstRow bursts;
    StartHook startHook;
};

// The effect entry for a number in the step's table, or null.
const SoundEntry* findSound(const StepData& step, int number);
