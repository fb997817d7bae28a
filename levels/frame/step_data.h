#pragma once
#include <array>
#include <vector>

#include "engine/geometry.h"

// The 25 steps of the seven dishes and everything in which their frames differ. The frame
// (levels/frame/level_frame.h) is written once; each step reads its row of these tables.
//
// Short forms: O omelet, B bacon and ham, C corn flakes, F fried egg, J juice, R croissant,
// E egg muffin, followed by the step's number within its dish.
enum class StepId { O1, O2, O3, O4, O5, B1, B2, B3, C1, C2, F1, F2, J1, J2, J3, R1, R2, R3, R4, R5, E1, E2, E3, E4, E5 };
constexpr int kStepCount = 25;
constexpr int stepIndex(StepId id) { return static_cast<int>(id); }

// --- set-up ---
enum class Banner { Hidden, Shown };        // the host's banner while the step runs
enum class Preload { None, ChartBoost, Admob };  // the interstitial the set-up asks the host to load
// Where the set-up switches the step's input off, relative to opening the recipe note.
enum class InputOffAtSetUp { Never, AfterNote, BeforeNote, WithoutNote };

struct SetUpRow {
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
// What turns a press on a frame button away.
enum class Guard { None, NotesLayer, NotesLayerOrMouldBoard };
// The choice-list widgets that the input switch also turns on and off, and in which order.
enum class PickerSwitch {
    None,
    ScrollThenCategories,  // list (enabled, touch), then each category button (enabled, touch)
    ScrollThenItems,       // list (enabled, touch), then each item button (enabled)
    CategoriesThenScroll,  // each category button (enabled), then the list (touch, enabled)
};

struct GuardRow {
    Guard menu;         // Menu, Home and More games
    Guard sound;
    Guard ingredients;  // tested after the button's pulse and click
    Guard next;
    PickerSwitch picker;
};

// --- Next button and hand-over ---
enum class NextPress {
    NextWait1,   // squeeze, then Next_Wait(1)
    NextWait3,   // squeeze, then Next_Wait(3)
    DishPhoto,   // squeeze, then the dish's photo operation
    DishHandler  // the step's own Next handler (dish code); the frame's does nothing
};

enum class Leave {
    None,             // the step has no such case
    Opener,           // a ScreenManager step opener
    OpenerInputOff,   // input off, then the opener
    CertificateFade,  // the photo screen through a 0.25 s fade, no purge, globals kept
    LastScreenFade,   // the juice photo screen likewise
    Photo,            // ScreenManager::onPhoto
    DeferredPhoto,    // ScreenManager::onPhoto, 0.001 s later
    Replay,           // a fresh croissant step 3 at once, through ScreenManager::goToScene
    OmeletLoading,    // the decorated omelet's picture, then the loading popup to omelet step 4
};
struct Handover {
    Leave leave;
    void (*opener)();  // for Opener and OpenerInputOff
    // OpenerInputOff: where not 0, first adTypeIndex = 1 and loadingScreenTag = this (the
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
enum class StartHook {
    None,
    ToolEntry,           // the step's ToolEntry on the next action update
    ToolEntryFirstRoll,  // the same while RollCount is 0
    DelayTask1,          // the step's DelayTask(1), at once
    IntroMovesA,         // pan, bacon plate and tongs slide in, then the hint
    IntroMovesB,         // pan and butter plate slide in, then the hint
    GlassEntry,          // input off, the water glass moves to its place, input on
    InputOnAfterWait,    // input on again 1 s later
};
// Items whose video locks the poll watches; a range of a later category only once that
// category's list exists.
struct UnlockRange {
    int first;
    int last;
    int category;  // 1: always
};
struct PollRow {
    StartHook startHook;
    std::vector<UnlockRange> unlock;
};

struct StepData {
    StepId id;
    const char* className;
    int foodIndex;    // FoodIndex of the dish
    int levelNumber;  // LevelNumber of the step
    SetUpRow setUp;
    MenuBarRow menuBar;
    NotesRow notes;
    GuardRow guards;
    NextRow next;
    std::vector<SoundEntry> sounds;
    DragSound dragSound;
    BurstRow bursts;
    PollRow poll;
};

const StepData& stepData(StepId id);
const std::array<StepData, kStepCount>& allSteps();

// The effect entry for a number in the step's table, or null.
const SoundEntry* findSound(const StepData& step, int number);
