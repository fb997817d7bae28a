// The frame's services to the dish code (numbered effects, praise voices, the drag sound,
// particle bursts, the hint arrow), the ingredients note, the Next button, the hand-over
// between steps and the per-frame poll.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/screen_manager.h"
#include "app/step_registry.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "levels/frame/level_frame.h"
#include "popups/ring_alert_extra.h"

namespace {

constexpr const char* kBurstSound = "particle.mp3";
constexpr float kArrowBob = 10.0f;     // unscaled units
constexpr float kArrowStep = 0.2f;
constexpr const char* kPraiseVoices[] = {
    "awesome.mp3",    "fabuslous.mp3", "fantastic.mp3",   "have_so_much_funn.mp3", "impressive.mp3",
    "nicework.mp3",   "perfect-04.mp3", "thank_kindly.mp3", "woderful.mp3",
};
// Counted from the array, so a new voice needs only its file name above.
constexpr std::uint32_t kPraiseVoiceCount = sizeof kPraiseVoices / sizeof kPraiseVoices[0];
// The remainder of a draw by this is 0 to 4, which names fW_0.plist to fW_4.plist.
constexpr std::uint32_t kFireworkCount = 5;

void playOnce(const char* file) { engine::audio().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

// The factor stays a double, so the product is rounded to float only once.
float times(float scale, double factor) { return static_cast<float>(static_cast<double>(scale) * factor); }

}  // namespace

// --- numbered effects, praise voices, drag sound ----------------------------------------------

void LevelFrame::DelaySound(int number) {
    const SoundEntry* entry = findSound(data_, number);
    if (!entry) return;
    engine::AudioEngine& audio = engine::audio();
    // A negative volume leaves the music as it is. The volume is set before the file is looked at,
    // so an entry that stops the effects can change it too.
    if (entry->musicVolumeFirst >= 0) audio.setMusicVolume(entry->musicVolumeFirst);
    // An entry without a file is the order to stop all effects.
    if (!entry->file) {
        audio.stopAllEffects();
        return;
    }
    audio.playEffect(entry->file, entry->loop, 1.0f, 0.0f, 1.0f);
}

void LevelFrame::onFeedBackSound() { playOnce(kPraiseVoices[engine::random().next() % kPraiseVoiceCount]); }

void LevelFrame::soapSound(int) {
    const DragSound& drag = data_.dragSound;
    if (!drag.file) return;
    // The flag is raised here and lowered by the timer after lockSeconds, but not tested here: a
    // call made while it is up plays the sound again.
    soundBusy = 1;
    playOnce(drag.file);
    scheduleOnce([this](float) { changeSoundVarValue(); }, drag.lockSeconds, "changeSoundVarValue");
}

void LevelFrame::changeSoundVarValue() { soundBusy = 0; }

// --- particle bursts ----------------------------------------------------------------------

engine::Node* LevelFrame::addBurst(Burst burst, engine::Node* parent, engine::Vec2 position) {
    std::string file;
    switch (burst) {
        // Leaves before the sound, so None is silent as well as invisible.
        case Burst::None: return nullptr;
        case Burst::Sparkle: file = "successSparkle_small.plist"; break;
        case Burst::Particles: file = "successParticles.plist"; break;
        case Burst::Stars: file = "success.plist"; break;
        case Burst::Firework: {
            char name[32];
            std::snprintf(name, sizeof name, "fW_%u.plist", engine::random().next() % kFireworkCount);
            file = name;
            break;
        }
        case Burst::Steam: file = "kouqi.plist"; break;
        case Burst::HotOil: file = "fry_oil.plist"; break;
        case Burst::Water: file = "waterjug.plist"; break;
        case Burst::VegetablePieces: file = "onion1.plist"; break;
    }
    const bool sounded = burst == Burst::Sparkle || burst == Burst::Particles || burst == Burst::Stars ||
                         burst == Burst::Firework;
    // Played before the definition is loaded, so the sound is heard even when no particles can be
    // shown.
    if (sounded) playOnce(kBurstSound);

    // A definition that cannot be read gives no burst; the rest of the kind still happens.
    engine::ParticleSystemPtr system = engine::ParticleSystem::create(file);
    // A missing parent also ends here, so callers must expect null.
    if (!system || !parent) return nullptr;
    int drawOrder = 0;
    // Steam and HotOil get kBurstTag below; the other kinds keep kNoTag and cannot be found by
    // that tag.
    int tag = engine::kNoTag;
    switch (burst) {
        case Burst::Steam:
            tag = kBurstTag;
            break;
        case Burst::HotOil:
            drawOrder = 2;
            system->setScale(0.6f);
            tag = kBurstTag;
            break;
        case Burst::Water:
            system->setScaleY(1.4f);
            system->setRotation(-50.0f);
            break;
        case Burst::VegetablePieces:
            system->setScale(1.0f);
            system->setRotation(50.0f);
            break;
        default:
            break;
    }
    dressBurst(burst, *system);
    system->setPosition(position);
    parent->addChild(system, drawOrder, tag);
    // A plain pointer, good only while the parent keeps the burst as its child.
    return system.get();
}

void LevelFrame::DelayParticle(int kind, engine::Node* parent, engine::Vec2 position) {
    const BurstRow& bursts = data_.bursts;
    if (kind == 1) {
        const SuccessBurst& success = bursts.success;
        // A row without a burst skips the rest of kind 1 too: no praise voice and no BoardAction.
        if (success.burst == Burst::None) return;
        engine::Node* burst = addBurst(success.burst, parent, position);
        if (success.voice == Voice::Always) onFeedBackSound();
        // At most one praise voice per 2 s, however many items are picked.
        if (success.voice == Voice::Throttled && background && background->getNumberOfRunningActions() == 0) {
            onFeedBackSound();
            // This empty delay is the throttle's clock: while it runs, the background has a
            // running action and the test above fails. Any other action on the background holds
            // the voice back in the same way.
            background->runAction(engine::delayTime(2.0f));
        }
        // With gateValue 3, AtMost calls BoardAction in phases up to and including 3, Equal in
        // phase 3 alone.
        if ((success.gate == TickGate::AtMost && toolPhase <= success.gateValue) ||
            (success.gate == TickGate::Equal && toolPhase == success.gateValue))
            BoardAction();
        if (success.raised && burst) burst->setGlobalZOrder(1);
        return;
    }
    if (kind == 2) {
        // The button is revealed before the burst and apart from it, so a row with Burst::None can
        // still bring up Next.
        if (bursts.end.reveal && nextButton) {
            nextButton->setEnabled(true);
            nextButton->setVisible(true);
        }
        addBurst(bursts.end.burst, parent, position);
        return;
    }
    // There is no early exit, so several rows of one kind all burst. Rows of kind 1 or 2 are not
    // reached, as those kinds have returned above.
    for (const ExtraBurst& extra : bursts.extras)
        if (extra.kind == kind) addBurst(extra.burst, parent, position);
}

// --- hint arrow ---------------------------------------------------------------------------

void LevelFrame::ArrowMove(engine::Sprite* sprite, engine::Vec2 point, int angle, int kind) {
    if (!sprite) return;
    sprite->setVisible(true);
    // Ends the bobbing of an earlier call, which would otherwise pull the arrow back to its old
    // point.
    sprite->stopAllActions();
    sprite->setPosition(point);
    sprite->setRotation(static_cast<float>(angle));
    // Only kind 2 bobs; with other kinds the arrow stands still at the point.
    if (kind != 2) return;
    // One round takes 3 * 0.2 = 0.6 s. It ends 10 above the point and the next starts by going to
    // 10 below, so that leg covers 20 units in the same 0.2 s.
    sprite->runAction(engine::repeatForever(engine::sequence(engine::moveTo(kArrowStep, point - engine::Vec2(0, kArrowBob)),
                                                             engine::moveTo(kArrowStep, point),
                                                             engine::moveTo(kArrowStep, point + engine::Vec2(0, kArrowBob)))));
}

// --- ingredients note and Next button ----------------------------------------------------

void LevelFrame::onIngrediants(engine::Node*) {
    // The pulse and the click come before the guard, so a press that is turned away still gets an
    // answer.
    if (ingredientsButton) pulse(ingredientsButton, 0.9, 0.2f);
    playOnce("playSound.mp3");
    if (guarded(data_.guards.ingredients)) return;
    TouchStatus(false);

    const float narrow = times(baseScale, 0.95);
    // The note shrinks back into the button, or to where it already stood if there is no button.
    const engine::Vec2 home = ingredientsButton ? ingredientsButton->getPosition() : noteBoard->getPosition();
    // The parts add up to 1.0 + 4 * 0.4 + 2.0 + 1.0 = 5.6 s, the delay the layer below waits
    // before hiding. Change the two together, or the layer hides too early or holds input too
    // long. The closing sound starts at 4.6 s, and the note ends at scale 0, ready to grow again.
    noteBoard->runAction(engine::sequence(
        engine::callFunc([this] { DelaySound(1); }),
        engine::spawn(engine::scaleTo(1.0f, baseScale), engine::moveTo(1.0f, design(512, 384)),
                      engine::rotateBy(1.0f, 360.0f)),
        engine::scaleTo(0.4f, narrow, baseScale), engine::scaleTo(0.4f, baseScale, narrow),
        engine::scaleTo(0.4f, narrow, baseScale), engine::scaleTo(0.4f, baseScale, baseScale),
        engine::delayTime(2.0f), engine::callFunc([this] { DelaySound(2); }),
        engine::spawn(engine::scaleTo(1.0f, 0.0f), engine::moveTo(1.0f, home), engine::rotateBy(1.0f, 360.0f))));
    // Shown at the press, so that a switch-on falling due in this frame already waits for it.
    notesLayer->setVisible(true);
    // The layer is hidden before input is resumed, because a switch-on waits while the layer is
    // visible.
    notesLayer->runAction(engine::sequence(engine::show(), engine::delayTime(5.6f), engine::hide(),
                                           engine::callFunc([this] { resumeInputAfterPopup(); })));
}

void LevelFrame::onNextLevel(engine::Node*) {
    const NextRow& next = data_.next;
    // With DishHandler the frame does nothing at all, not even the press sound.
    if (next.press == NextPress::DishHandler) return;
    // Tested before any effect is stopped, so a refused press leaves the running sounds alone.
    if (guarded(data_.guards.next)) return;
    // Must come before the press sound, which it would otherwise cut off.
    engine::audio().stopAllEffects();
    playOnce(next.pressSound);
    TouchStatus(false);
    // Chosen now but run only after the 0.4 s button animation, with input already switched off.
    // DishHandler has returned above, so the other three kinds each fill it.
    std::function<void()> continuation;
    switch (next.press) {
        case NextPress::NextWait1: continuation = [this] { Next_Wait(1); }; break;
        case NextPress::NextWait3: continuation = [this] { Next_Wait(3); }; break;
        case NextPress::DishPhoto: continuation = [this] { takeDishPhoto(); }; break;
        case NextPress::DishHandler: break;
    }
    // Runs beside the endless pulse; started later, it sets the scale while both run.
    nextButton->runAction(engine::sequence(engine::scaleTo(0.2f, times(baseScale, 0.95)),
                                           engine::scaleTo(0.2f, baseScale), engine::callFunc(continuation)));
}

// --- hand-over ------------------------------------------------------------------------------

void LevelFrame::Next_Wait(int which) {
    const NextRow& next = data_.next;
    // Codes 1 and 3 carry out hand-overs from the step's row. Code 2 stays in the step and opens
    // the recipe note, if the row allows it.
    if (which == 1) leave(next.case1, which);
    if (which == 3) leave(next.case3, which);
    if (which == 2 && next.case2) {
        TouchStatus(false);
        RingAlertExtra::open(this, RingAlertExtra::recipeNotePopup);
    }
}

void LevelFrame::leave(const Handover& handover, int which) {
    switch (handover.leave) {
        case Leave::None:
            break;
        case Leave::OpenStepInputOff:
            // A tag of 0 means the loading screen's values in gameState stay as they are.
            // Otherwise they are written before the next step is opened.
            if (handover.loadingTag != 0) {
                gameState.adTypeIndex = 1;
                gameState.loadingScreenTag = handover.loadingTag;
            }
            TouchStatus(false);
            if (handover.step) step_registry::open(handover.step);
            break;
        case Leave::OpenStep:
            if (handover.step) step_registry::open(handover.step);
            break;
        case Leave::DishPhotoFade:
            ScreenManager::onDishPhotoWithFade();
            break;
        case Leave::StepsOwn:
            // Egg_Muffin_5 leaves this way: its override opens the photo screen.
            leaveOwnWay(which);
            break;
    }
}

// --- per-frame poll -------------------------------------------------------------------------

void LevelFrame::checkSchedule() {
    if (gameState.RingIndex == RingAlertExtra::popupClosed) {
        // Cleared at once, so one closed popup is handled in one frame and not again in the next.
        gameState.RingIndex = 0;
        resumeInputAfterPopup();
        if (!started) {
            // The start hook runs only after the first popup closes; later closings just resume
            // input.
            started = true;
            runStartHook();
        }
    }
    // Runs on each call, whether or not a popup has closed.
    pollStep();
}

void LevelFrame::runStartHook() {
    switch (data_.startHook) {
        case StartHook::None:
            break;
        case StartHook::ToolEntry:
            // Wrapped in an action, so ToolEntry runs from the action system and not inside this
            // poll.
            runAction(engine::sequence(engine::callFunc([this] { ToolEntry(); })));
            break;
        case StartHook::StepsOwn:
            runOwnStartHook();
            break;
    }
}
