#include "levels/frame/step_data.h"

#include "app/screen_manager.h"
#include "engine/node.h"

namespace {

using S = StepId;
constexpr int kNoTag = engine::kNoTag;
constexpr const char* kNext = "BT_Level_Next.png";
constexpr const char* kCamera = "BT_Camera.png";
constexpr const char* kClick = "playSound.mp3";
constexpr const char* kCameraClick = "camera.mp3";
constexpr float kLeave = -1.0f;  // the music volume stays as it is
constexpr unsigned kAllTicks = 0xffu;

// --- set-up ---
constexpr SetUpRow setUp(Banner banner, Preload preload, bool note, InputOffAtSetUp off,
                         const char* playedKey = nullptr) {
    return {banner, preload, note, off, playedKey};
}
using B = Banner;
using P = Preload;
using Off = InputOffAtSetUp;

// --- menu bar ---
constexpr MenuBarRow bar(int z, const char* next, float nextY, float ingredientsY, bool always, int tag = kNoTag) {
    return {z, next, nextY, tag, ingredientsY > 0, ingredientsY, always};
}
constexpr float kNone = 0;  // no ingredients button

// --- notes popup ---
constexpr std::array<float, kMaxTicks> xs(float x) { return {x, x, x, x, x, x, x, x}; }
constexpr std::array<float, kMaxTicks> kOmeletY{310, 258, 198, 132, 75};
constexpr std::array<float, kMaxTicks> kBaconY{295, 229, 166};
constexpr std::array<float, kMaxTicks> kEggBaconY{288, 224, 169, 100};
constexpr std::array<float, kMaxTicks> kCornX{277, 276, 276, 279};
constexpr std::array<float, kMaxTicks> kCornY{308, 240, 166, 91};
constexpr std::array<float, kMaxTicks> kFryEgg2Y{447, 399, 351, 305, 256, 208, 159, 113};
constexpr std::array<float, kMaxTicks> kJuiceY{277, 193};
constexpr std::array<float, kMaxTicks> kSixY{313, 266, 215, 168, 121, 73};
constexpr unsigned ticks(std::initializer_list<int> shown) {
    unsigned mask = 0;
    for (int i : shown) mask |= 1u << i;
    return mask;
}
constexpr engine::Vec2 kAtOrigin{0, 0};

// --- guards ---
using G = Guard;
using Pick = PickerSwitch;

// --- hand-over ---
constexpr Handover none{Leave::None, nullptr, 0};
constexpr Handover opener(void (*op)()) { return {Leave::Opener, op, 0}; }
constexpr Handover openerInputOff(void (*op)(), int loadingTag = 0) { return {Leave::OpenerInputOff, op, loadingTag}; }
constexpr Handover leave(Leave how) { return {how, nullptr, 0}; }
using SM = ScreenManager;

// --- sounds ---
SoundEntry open1() { return {1, "popup_open.mp3", false, kLeave}; }
SoundEntry close2() { return {2, "pop_up_close.mp3", false, kLeave}; }
SoundEntry once(int n, const char* file) { return {n, file, false, kLeave}; }
SoundEntry looped(int n, const char* file) { return {n, file, true, kLeave}; }
SoundEntry stopAll() { return {99, nullptr, false, kLeave}; }
SoundEntry stopAllMusicBack() { return {99, nullptr, false, 1.0f}; }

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

std::array<StepData, kStepCount> makeSteps() {
    const DragSound noDrag{nullptr, 0};
    const DragSound soap{"rubbing_soap.mp3", 0.5f};
    const std::vector<UnlockRange> toppings{{1, 4, 1}, {5, 9, 2}, {10, 14, 3}};

    return {{
        {S::O1, "Omelet_Level1", 1, 1,
         setUp(B::Hidden, P::None, true, Off::AfterNote),
         bar(10, kNext, 585, 590, false),
         {"omelete_note.png", 5, xs(246), kOmeletY, 0, kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::None},
         {kClick, NextPress::NextWait1, opener(SM::onOmeletLevel2), true, none},
         {open1(), close2(), looped(4, "add_powder.mp3"), looped(5, "rubbing_soap.mp3"), stopAll()},
         noDrag,
         {ticking(TickGate::AtMost, 3), revealFirework, {}},
         {StartHook::ToolEntry, {}}},
        {S::O2, "Omelet_Level2", 1, 2,
         setUp(B::Hidden, P::ChartBoost, true, Off::AfterNote),
         bar(10, kNext, 585, 590, false),
         {"omelete_note.png", 5, xs(246), kOmeletY, ticks({0, 1, 2}), kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::None},
         {kClick, NextPress::NextWait1, openerInputOff(SM::onOmeletLevel3, 3), true, none},
         {open1(), close2(), once(3, "pour1.mp3"), once(4, "whoo_came.mp3"), stopAll()},
         noDrag,
         {ticking(TickGate::AtMost, 3), revealFirework, {}},
         {StartHook::ToolEntry, {}}},
        {S::O3, "Omelet_Level3", 1, 3,
         setUp(B::Hidden, P::None, false, Off::Never),
         bar(10, kNext, 595, 590, false),
         {"omelete_note.png", 5, xs(246), kOmeletY, kAllTicks, kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::ScrollThenCategories},
         {kClick, NextPress::NextWait1, leave(Leave::OmeletLoading), false, none},
         {open1(), close2()},
         noDrag,
         {nothing1, revealFirework, {}},
         {StartHook::None, toppings}},
        {S::O4, "Omelet_Level4", 1, 4,
         setUp(B::Hidden, P::Admob, false, Off::Never),
         bar(10, kNext, 595, 590, false),
         {"omelete_note.png", 5, xs(246), kOmeletY, kAllTicks, kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::ScrollThenCategories},
         {kClick, NextPress::NextWait1, opener(SM::onOmeletLevel5), false, none},
         {open1(), close2()},
         noDrag,
         {success(Burst::Sparkle, Voice::Throttled), revealFirework, {}},
         {StartHook::None, {{15, 18, 1}, {19, 22, 2}, {23, 25, 3}}}},
        {S::O5, "Omelet_Level5", 1, 5,
         setUp(B::Hidden, P::None, false, Off::WithoutNote),
         bar(15, kNext, 595, 590, true),
         {"omelete_note.png", 5, xs(246), kOmeletY, kAllTicks, kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::None},
         {kClick, NextPress::NextWait1, leave(Leave::CertificateFade), false, none},
         {open1(), close2()},
         noDrag,
         {nothing1, revealFirework, {}},
         {StartHook::None, {}}},

        {S::B1, "BaconHam_Level1", 2, 1,
         setUp(B::Hidden, P::None, true, Off::Never),
         bar(11, kNext, 585, 580, false),
         {"bacon_note.png", 3, xs(250), kBaconY, 0, kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::None},
         {kClick, NextPress::NextWait1, openerInputOff(SM::onBaconHam2, 22), true, none},
         {open1(), close2(), once(3, "whoo_came.mp3"), looped(5, "fry.mp3")},
         noDrag,
         {success(Burst::Particles, Voice::None), firework, {{5, Burst::HotOil}}},
         {StartHook::IntroMovesA, {}}},
        {S::B2, "BaconHam_Level2", 2, 2,
         setUp(B::Hidden, P::ChartBoost, true, Off::Never),
         bar(11, kNext, 585, 580, false),
         {"bacon_note.png", 3, xs(250), kBaconY, ticks({0}), kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::None},
         {kClick, NextPress::NextWait1, opener(SM::onBaconHam3), true, none},
         {open1(), close2(), once(3, "whoo_came.mp3"), looped(5, "fry.mp3")},
         soap,
         {success(Burst::Particles, Voice::None, true), firework, {{5, Burst::HotOil}}},
         {StartHook::IntroMovesB, {}}},
        {S::B3, "BaconHam_Level3", 2, 3,
         setUp(B::Hidden, P::None, false, Off::Never),
         bar(11, kCamera, 585, kNone, false),
         {"bacon_note.png", 4, xs(270), kEggBaconY, 0, kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::None, Pick::None},
         {kCameraClick, NextPress::DishPhoto, none, false, none},
         {open1(), close2(), looped(5, "eat_sound_effect.mp3"), stopAll()},
         noDrag,
         {nothing1, firework, {}},
         {StartHook::None, {}}},

        {S::C1, "CornFlakes_Level1", 3, 1,
         setUp(B::Hidden, P::None, true, Off::AfterNote),
         bar(12, kNext, 585, 590, true),
         {"corn_flakes_note.png", 4, kCornX, kCornY, 0, kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::None},
         {kClick, NextPress::NextWait1, openerInputOff(SM::onCornFlaksLevel2, 32), true, none},
         {open1(), close2(), looped(3, "pour1.mp3"), looped(4, "put_sugar.mp3"), looped(5, "take_sugar.mp3"),
          looped(6, "rubbing_soap.mp3"), once(7, "whoo_came.mp3"), once(9, "rubbing_soap.mp3"), stopAll()},
         noDrag,
         {ticking(TickGate::AtMost, 4), revealFirework, {}},
         {StartHook::ToolEntry, {}}},
        {S::C2, "CornFlakes_Level2", 3, 2,
         setUp(B::Hidden, P::ChartBoost, true, Off::AfterNote),
         bar(12, kCamera, 585, 590, true),
         {"corn_flakes_note.png", 4, kCornX, kCornY, ticks({1, 2, 3}), kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::None},
         {kCameraClick, NextPress::NextWait1, leave(Leave::CertificateFade), true, none},
         {open1(), close2(), looped(3, "put_sugar.mp3"), stopAll()},
         noDrag,
         {ticking(TickGate::Equal, 2), revealFirework, {}},
         {StartHook::ToolEntry, {}}},

        {S::F1, "FryEgg_Level1", 4, 1,
         setUp(B::Hidden, P::None, false, Off::WithoutNote),
         bar(11, kNext, 585, 580, false),
         {"eggbacon_note.png", 4, xs(270), kEggBaconY, 0, kAtOrigin},
         {G::NotesLayerOrMouldBoard, G::NotesLayerOrMouldBoard, G::NotesLayerOrMouldBoard,
          G::NotesLayerOrMouldBoard, Pick::None},
         {kClick, NextPress::NextWait1, openerInputOff(SM::onFryEgg2, 42), false, none},
         {open1(), close2(), once(3, "whoo_came.mp3"), looped(4, "add_powder.mp3"), looped(5, "crack_egg.mp3"),
          looped(6, "fry.mp3"), stopAll()},
         soap,
         {success(Burst::Particles, Voice::None), firework, {{4, Burst::Steam}}},
         {StartHook::None, {{31, 33, 1}}}},
        {S::F2, "FryEgg_Level2", 4, 2,
         setUp(B::Shown, P::Admob, false, Off::Never),
         bar(15, kCamera, 585, kNone, true),
         {"eggbacon_note.png", 8, xs(103), kFryEgg2Y, 0, {68, 580}},
         {G::None, G::None, G::None, G::None, Pick::None},
         {kCameraClick, NextPress::DishPhoto, none, false, none},
         {open1(), close2()},
         noDrag,
         {nothing1, revealFirework, {}},
         {StartHook::None, {}}},

        {S::J1, "Juice_Level1", 5, 1,
         setUp(B::Hidden, P::None, true, Off::Never),
         bar(10, kNext, 585, 580, true),
         {"juice_note.png", 2, xs(263), kJuiceY, 0, kAtOrigin},
         {G::None, G::None, G::NotesLayer, G::None, Pick::ScrollThenItems},
         {kClick, NextPress::NextWait3, none, true, opener(SM::onjuice2)},
         {once(1, "playSound.mp3"), close2(), {6, "maker_knife_cut.mp3", true, 0.4f}, stopAllMusicBack()},
         noDrag,
         {nothing1, firework, {}},
         {StartHook::DelayTask1, {{61, 64, 1}}}},
        {S::J2, "Juice_Level2", 5, 2,
         setUp(B::Shown, P::ChartBoost, false, Off::Never),
         bar(10, kNext, 585, 580, true),
         {"juice_note.png", 2, xs(263), kJuiceY, ticks({1}), kAtOrigin},
         {G::None, G::None, G::NotesLayer, G::None, Pick::None},
         {kClick, NextPress::NextWait1, openerInputOff(SM::onjuice3), false, none},
         {open1(), close2(), looped(5, "stir the batter.mp3"), looped(7, "blending.mp3"), stopAllMusicBack()},
         noDrag,
         {success(Burst::Particles, Voice::Always), firework, {{5, Burst::Water}}},
         {StartHook::GlassEntry, {}}},
        {S::J3, "Juice_Level3", 5, 3,
         setUp(B::Shown, P::None, false, Off::Never),
         bar(10, kNext, 585, kNone, true, 0),
         {"juice_note.png", 2, xs(263), kJuiceY, kAllTicks, kAtOrigin},
         {G::None, G::None, G::None, G::None, Pick::ScrollThenItems},
         {kClick, NextPress::DishHandler, none, false, leave(Leave::LastScreenFade)},
         {looped(5, "stir the batter.mp3"), {7, "drinkGlass.mp3", true, 0.4f}, stopAllMusicBack()},
         noDrag,
         {success(Burst::Particles, Voice::Always), firework, {}},
         {StartHook::None, {{51, 54, 1}}}},

        {S::R1, "Croissant_Level1", 6, 1,
         setUp(B::Shown, P::None, true, Off::Never),
         bar(10, kNext, 585, 590, false),
         {"crossiant_note.png", 6, xs(238), kSixY, 0, kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::None},
         {kClick, NextPress::NextWait1, opener(SM::onCroissant_Level2), true, none},
         {open1(), close2(), once(3, "whoo_came.mp3"), looped(4, "add_powder.mp3"), looped(6, "pour1.mp3"),
          once(7, "yogurt.mp3"), stopAll()},
         noDrag,
         {ticking(TickGate::AtMost, 6, true), revealFirework, {}},
         {StartHook::ToolEntry, {}}},
        {S::R2, "Croissant_Level2", 6, 2,
         setUp(B::Hidden, P::ChartBoost, true, Off::AfterNote, "isCroissantPlayed"),
         bar(10, kNext, 585, 590, false),
         {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::None},
         {kClick, NextPress::NextWait1, openerInputOff(SM::onCroissant_Level3), true, none},
         {open1(), close2(), once(3, "whoo_came.mp3"), looped(4, "add_powder.mp3"), once(8, "maker_knife_cut.mp3"),
          stopAll()},
         {"roll_dough.mp3", 3.16f},
         {success(Burst::Sparkle, Voice::Always, true), revealFirework, {}},
         {StartHook::ToolEntry, {}}},
        {S::R3, "Croissant_Level3", 6, 3,
         setUp(B::Hidden, P::None, true, Off::AfterNote),
         bar(10, kNext, 585, 590, false),
         {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::CategoriesThenScroll},
         {kClick, NextPress::NextWait1, opener(SM::onCroissant_Level4), true, leave(Leave::Replay)},
         {open1(), close2(), once(8, "maker_knife_cut.mp3"), stopAll()},
         noDrag,
         {success(Burst::Sparkle, Voice::Always, true), revealFirework, {}},
         {StartHook::ToolEntryFirstRoll, toppings}},
        {S::R4, "Croissant_Level4", 6, 4,
         setUp(B::Hidden, P::Admob, true, Off::BeforeNote),
         bar(10, kNext, 585, 590, false),
         {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
         {G::NotesLayer, G::None, G::NotesLayer, G::NotesLayer, Pick::None},
         {kClick, NextPress::NextWait1, openerInputOff(SM::onCroissant_Level5), true, none},
         {open1(), close2(), stopAll()},
         noDrag,
         {success(Burst::Stars, Voice::Always), revealSparkle, {}},
         {StartHook::ToolEntry, {}}},
        {S::R5, "Croissant_Level5", 6, 5,
         setUp(B::Shown, P::None, true, Off::BeforeNote),
         bar(10, kNext, 585, 590, false, 1),
         {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
         {G::NotesLayer, G::None, G::NotesLayer, G::NotesLayer, Pick::CategoriesThenScroll},
         {kClick, NextPress::DishHandler, leave(Leave::DeferredPhoto), true, none},
         {open1(), close2()},
         noDrag,
         {success(Burst::Stars, Voice::Always), revealSparkle, {}},
         {StartHook::ToolEntry, {{501, 504, 1}, {505, 508, 2}}}},

        {S::E1, "Egg_Muffin_1", 7, 1,
         setUp(B::Shown, P::None, true, Off::AfterNote),
         bar(10, kNext, 585, 590, false),
         {"egg_muffin_note.png", 6, xs(275), kSixY, 0, kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::None},
         {kClick, NextPress::NextWait1, opener(SM::onEgg_Muffin_2), true, none},
         {open1(), close2(), looped(4, "add_powder.mp3"), looped(6, "pour1.mp3"), once(7, "yogurt.mp3"), stopAll()},
         noDrag,
         {success(Burst::Sparkle, Voice::Always, true), revealFirework, {}},
         {StartHook::ToolEntry, {}}},
        {S::E2, "Egg_Muffin_2", 7, 2,
         setUp(B::Shown, P::ChartBoost, true, Off::Never, "isEggMuffinsPlayed"),
         bar(10, kNext, 585, 590, false),
         {"egg_muffin_note.png", 6, xs(275), kSixY, ticks({0, 1, 3}), kAtOrigin},
         {G::NotesLayer, G::None, G::NotesLayer, G::NotesLayer, Pick::None},
         {kClick, NextPress::NextWait1, openerInputOff(SM::onEgg_Muffin_3), true, none},
         {open1(), close2(), looped(3, "whoo_came.mp3"), once(7, "yogurt.mp3"), stopAll()},
         noDrag,
         {success(Burst::Stars, Voice::Always), revealSparkle, {{5, Burst::VegetablePieces}}},
         {StartHook::ToolEntry, {}}},
        {S::E3, "Egg_Muffin_3", 7, 3,
         setUp(B::Shown, P::None, true, Off::Never),
         bar(10, kNext, 585, 590, false),
         {"egg_muffin_note.png", 6, xs(275), kSixY, kAllTicks, kAtOrigin},
         {G::NotesLayer, G::NotesLayer, G::NotesLayer, G::NotesLayer, Pick::None},
         {kClick, NextPress::NextWait1, opener(SM::onEgg_Muffin_4), true, none},
         {open1(), close2(), once(5, "pour ice to cup.mp3"), stopAll()},
         noDrag,
         {success(Burst::Stars, Voice::Always), revealSparkle, {}},
         {StartHook::ToolEntry, {}}},
        {S::E4, "Egg_Muffin_4", 7, 4,
         setUp(B::Shown, P::Admob, true, Off::BeforeNote),
         bar(10, kNext, 585, 590, false),
         {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
         {G::NotesLayer, G::None, G::NotesLayer, G::NotesLayer, Pick::None},
         {kClick, NextPress::NextWait1, openerInputOff(SM::onEgg_Muffin_5), true, none},
         {open1(), close2(), stopAll()},
         noDrag,
         {success(Burst::Stars, Voice::Always), revealSparkle, {}},
         {StartHook::ToolEntry, {}}},
        {S::E5, "Egg_Muffin_5", 7, 5,
         setUp(B::Shown, P::None, false, Off::Never),
         bar(14, kCamera, 585, 590, false),
         {"egg_muffin_note.png", 6, xs(275), kSixY, kAllTicks, kAtOrigin},
         {G::NotesLayer, G::None, G::NotesLayer, G::None, Pick::None},
         {kCameraClick, NextPress::NextWait1, leave(Leave::Photo), false, none},
         {open1(), close2()},
         noDrag,
         {nothing1, firework, {}},
         {StartHook::InputOnAfterWait, {}}},
    }};
}

}  // namespace

const std::array<StepData, kStepCount>& allSteps() {
    static const std::array<StepData, kStepCount> steps = makeSteps();
    return steps;
}

const StepData& stepData(StepId id) { return allSteps()[static_cast<std::size_t>(stepIndex(id))]; }

const SoundEntry* findSound(const StepData& step, int number) {
    for (const SoundEntry& entry : step.sounds)
        if (entry.number == number) return &entry;
    return nullptr;
}
