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
#include "app/video_lock.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/render_texture.h"
#include "engine/texture.h"
#include "levels/frame/level_frame.h"
#include "levels/frame/step_navigation.h"
#include "popups/ring_alert_extra.h"
#include "screens/certificate.h"
#include "screens/last_screen.h"

namespace {

constexpr const char* kBurstSound = "particle.mp3";
constexpr float kPhotoFadeSeconds = 0.25f;
constexpr float kDeferredPhotoSeconds = 0.001f;
constexpr float kArrowBob = 10.0f;     // unscaled units
constexpr float kArrowStep = 0.2f;
constexpr const char* kPraiseVoices[] = {
    "awesome.mp3",    "fabuslous.mp3", "fantastic.mp3",   "have_so_much_funn.mp3", "impressive.mp3",
    "nicework.mp3",   "perfect-04.mp3", "thank_kindly.mp3", "woderful.mp3",
};
constexpr std::uint32_t kPraiseVoiceCount = sizeof kPraiseVoices / sizeof kPraiseVoices[0];
constexpr std::uint32_t kFireworkCount = 5;

void playOnce(const char* file) { engine::audio().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

float times(float scale, double factor) { return static_cast<float>(static_cast<double>(scale) * factor); }

}  // namespace

// --- numbered effects, praise voices, drag sound ----------------------------------------------

void LevelFrame::DelaySound(int number) {
    const SoundEntry* entry = findSound(data_, number);
    if (!entry) return;
    engine::AudioEngine& audio = engine::audio();
    if (entry->musicVolumeFirst >= 0) audio.setMusicVolume(entry->musicVolumeFirst);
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
    soundBusy = 1;
    playOnce(drag.file);
    scheduleOnce([this](float) { changeSoundVarValue(); }, drag.lockSeconds, "changeSoundVarValue");
}

void LevelFrame::changeSoundVarValue() { soundBusy = 0; }

// --- particle bursts ----------------------------------------------------------------------

engine::Node* LevelFrame::addBurst(Burst burst, engine::Node* parent, engine::Vec2 position) {
    std::string file;
    switch (burst) {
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
    if (sounded) playOnce(kBurstSound);

    // A definition that cannot be read gives no burst; the rest of the kind still happens.
    engine::ParticleSystemPtr system = engine::ParticleSystem::create(file);
    if (!system || !parent) return nullptr;
    int drawOrder = 0;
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
        case Burst::VegetablePieces: {
            system->setScale(1.0f);
            const char* picture = nullptr;
            if (toolPhase == 1) picture = "EM_screen2_chili_pic1.png";
            if (toolPhase == 2) picture = "EM_screen2_cucumber_pic2.png";
            if (toolPhase == 3) picture = "EM_screen2_tomato_pic1.png";
            if (picture) {
                if (engine::TexturePtr texture = engine::textureCache().addImage(picture)) system->setTexture(texture);
            }
            system->setRotation(50.0f);
            break;
        }
        default:
            break;
    }
    system->setPosition(position);
    parent->addChild(system, drawOrder, tag);
    return system.get();
}

void LevelFrame::DelayParticle(int kind, engine::Node* parent, engine::Vec2 position) {
    const BurstRow& bursts = data_.bursts;
    if (kind == 1) {
        const SuccessBurst& success = bursts.success;
        if (success.burst == Burst::None) return;
        engine::Node* burst = addBurst(success.burst, parent, position);
        if (success.voice == Voice::Always) onFeedBackSound();
        // At most one praise voice per 2 s, however many items are picked.
        if (success.voice == Voice::Throttled && background && background->getNumberOfRunningActions() == 0) {
            onFeedBackSound();
            background->runAction(engine::delayTime(2.0f));
        }
        if ((success.gate == TickGate::AtMost && toolPhase <= success.gateValue) ||
            (success.gate == TickGate::Equal && toolPhase == success.gateValue))
            BoardAction();
        if (success.raised && burst) burst->setGlobalZOrder(1);
        return;
    }
    if (kind == 2) {
        if (bursts.end.reveal && nextButton) {
            nextButton->setEnabled(true);
            nextButton->setVisible(true);
        }
        addBurst(bursts.end.burst, parent, position);
        return;
    }
    for (const ExtraBurst& extra : bursts.extras)
        if (extra.kind == kind) addBurst(extra.burst, parent, position);
}

// --- hint arrow ---------------------------------------------------------------------------

void LevelFrame::ArrowMove(engine::Sprite* sprite, engine::Vec2 point, int angle, int kind) {
    if (!sprite) return;
    sprite->setVisible(true);
    sprite->stopAllActions();
    sprite->setPosition(point);
    sprite->setRotation(static_cast<float>(angle));
    if (kind != 2) return;
    sprite->runAction(engine::repeatForever(engine::sequence(engine::moveTo(kArrowStep, point - engine::Vec2(0, kArrowBob)),
                                                             engine::moveTo(kArrowStep, point),
                                                             engine::moveTo(kArrowStep, point + engine::Vec2(0, kArrowBob)))));
}

// --- ingredients note and Next button ----------------------------------------------------

void LevelFrame::onIngrediants(engine::Node*) {
    if (ingredientsButton) pulse(ingredientsButton, 0.9, 0.2f);
    playOnce("playSound.mp3");
    if (guarded(data_.guards.ingredients)) return;
    TouchStatus(false);

    const float narrow = times(baseScale, 0.95);
    const engine::Vec2 home = ingredientsButton ? ingredientsButton->getPosition() : noteBoard->getPosition();
    noteBoard->runAction(engine::sequence(
        engine::callFunc([this] { DelaySound(1); }),
        engine::spawn(engine::scaleTo(1.0f, baseScale), engine::moveTo(1.0f, design(512, 384)),
                      engine::rotateBy(1.0f, 360.0f)),
        engine::scaleTo(0.4f, narrow, baseScale), engine::scaleTo(0.4f, baseScale, narrow),
        engine::scaleTo(0.4f, narrow, baseScale), engine::scaleTo(0.4f, baseScale, baseScale),
        engine::delayTime(2.0f), engine::callFunc([this] { DelaySound(2); }),
        engine::spawn(engine::scaleTo(1.0f, 0.0f), engine::moveTo(1.0f, home), engine::rotateBy(1.0f, 360.0f))));
    notesLayer->runAction(engine::sequence(engine::show(), engine::delayTime(5.6f), engine::hide(),
                                           engine::callFunc([this] { TouchStatus(true); })));
}

void LevelFrame::onNextLevel(engine::Node*) {
    const NextRow& next = data_.next;
    if (next.press == NextPress::DishHandler) return;
    if (guarded(data_.guards.next)) return;
    engine::audio().stopAllEffects();
    playOnce(next.pressSound);
    TouchStatus(false);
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
    if (which == 1) leave(next.case1);
    if (which == 3) leave(next.case3);
    if (which == 2 && next.case2) {
        TouchStatus(false);
        RingAlertExtra::open(this, RingAlertExtra::recipeNotePopup);
    }
}

void LevelFrame::leave(const Handover& handover) {
    switch (handover.leave) {
        case Leave::None:
            break;
        case Leave::OpenerInputOff:
            if (handover.loadingTag != 0) {
                adTypeIndex = 1;
                loadingScreenTag = handover.loadingTag;
            }
            TouchStatus(false);
            if (handover.opener) handover.opener();
            break;
        case Leave::Opener:
            if (handover.opener) handover.opener();
            break;
        case Leave::CertificateFade:
            engine::director().replaceSceneWithFade(Certificate::createScene(), kPhotoFadeSeconds);
            break;
        case Leave::LastScreenFade:
            engine::director().replaceSceneWithFade(LastScreen::createScene(), kPhotoFadeSeconds);
            break;
        case Leave::Photo:
            ScreenManager::onPhoto();
            break;
        case Leave::DeferredPhoto:
            scheduleOnce([](float) { ScreenManager::onPhoto(); }, kDeferredPhotoSeconds, "WaitToSaveFile");
            break;
        case Leave::Replay:
            ScreenManager::goToScene(step_navigation::createStepScene(data_.id));
            break;
        case Leave::OmeletLoading:
            adTypeIndex = 1;
            loadingScreenTag = step_navigation::stepTag(StepId::O4);
            TouchStatus(false);
            RingAlertExtra::open(this, RingAlertExtra::loadingPopup);
            saveDecoratedOmelet();
            break;
    }
}

// The decorated omelet at its on-screen size, on a transparent canvas of exactly that size,
// for omelet steps 4 and 5.
void LevelFrame::saveDecoratedOmelet() {
    if (!finalOmelet) return;
    const engine::Size picture = finalOmelet->getContentSize();
    const int width = static_cast<int>(picture.width * baseScale);
    const int height = static_cast<int>(picture.height * baseScale);
    engine::RenderTexturePtr canvas = engine::RenderTexture::create(width, height);
    if (!canvas) return;
    canvas->begin();
    finalOmelet->setPosition(static_cast<float>(width / 2), static_cast<float>(height / 2));
    canvas->drawNode(finalOmelet);
    finalOmelet->setVisible(false);
    canvas->end();
    if (!canvas->saveToFile(kDecoratedOmeletFile, engine::ImageFormat::Png)) {
        // Steps 4 and 5 must not show an older omelet as this one: they take their
        // missing-file path instead.
        engine::files().remove(engine::files().writablePath() + kDecoratedOmeletFile);
        engine::log("The decorated omelet could not be saved");
    }

    engine::SpritePtr shown = engine::Sprite::createWithTexture(canvas->getTexture());
    if (!shown) return;
    shown->setFlippedY(true);
    shown->setPosition(design(700, 555));
    addChild(shown, 0);
}

// --- per-frame poll -------------------------------------------------------------------------

void LevelFrame::checkSchedule() {
    if (RingIndex == RingAlertExtra::popupClosed) {
        RingIndex = 0;
        TouchStatus(true);
        if (!started) {
            started = true;
            runStartHook();
        }
    }
    if (data_.id == StepId::J3) drainGlass();
    pollUnlocks();
}

void LevelFrame::runStartHook() {
    auto inputOn = [this] { TouchStatus(true); };
    switch (data_.poll.startHook) {
        case StartHook::None:
            break;
        case StartHook::ToolEntryFirstRoll:
            if (RollCount != 0) break;
            runAction(engine::sequence(engine::callFunc([this] { ToolEntry(); })));
            break;
        case StartHook::ToolEntry:
            runAction(engine::sequence(engine::callFunc([this] { ToolEntry(); })));
            break;
        case StartHook::DelayTask1:
            DelayTask(1);
            break;
        case StartHook::IntroMovesA: {
            engine::Sprite* hand = hintHand[6];
            const engine::Vec2 point = shifted(270, 200);
            if (pan) pan->runAction(engine::moveTo(0.7f, shifted(173, 321)));
            if (baconPlate)
                baconPlate->runAction(engine::sequence(
                    engine::delayTime(1.0f), engine::show(),
                    engine::moveTo(0.7f, {shiftX + 700 * baseScale, baconPlate->getPositionY()})));
            if (tongs)
                tongs->runAction(engine::sequence(
                    engine::delayTime(1.7f), engine::show(),
                    engine::moveTo(0.7f, {shiftX + 975 * baseScale, tongs->getPositionY()}),
                    engine::callFunc([this, hand, point] { ArrowMove(hand, point, 180, 2); }), engine::callFunc(inputOn)));
            break;
        }
        case StartHook::IntroMovesB: {
            engine::Sprite* hand = hintHand[6];
            const engine::Vec2 point = shifted(270, 200);
            if (pan) {
                pan->runAction(engine::moveTo(0.7f, shifted(173, 321)));
                pan->runAction(engine::sequence(
                    engine::delayTime(0.7f), engine::moveTo(0.7f, shifted(173, 321)),
                    engine::callFunc([this, hand, point] { ArrowMove(hand, point, 180, 2); }), engine::callFunc(inputOn)));
            }
            if (butterPlate)
                butterPlate->runAction(engine::moveTo(0.7f, {shiftX + 770 * baseScale, butterPlate->getPositionY()}));
            break;
        }
        case StartHook::GlassEntry:
            TouchStatus(false);
            if (waterGlass)
                waterGlass->runAction(engine::sequence(engine::delayTime(0.5f), engine::moveTo(0.5f, design(200, 290)),
                                                       engine::callFunc(inputOn)));
            break;
        case StartHook::InputOnAfterWait:
            runAction(engine::sequence(engine::delayTime(1.0f), engine::callFunc(inputOn)));
            break;
    }
}

// Juice step 3: while the finger holds the straw, the juice sinks one unit a frame; the Next
// button comes after the first 10 units, once.
void LevelFrame::drainGlass() {
    if (!sipping || !servingGlass || !glassJuice || !glassJuiceShade) return;
    const float half = servingGlass->getContentSize().height / 2;
    if (glassJuice->getPositionY() < half - 300) return;
    glassJuiceShade->setPositionY(glassJuiceShade->getPositionY() - 1);
    glassJuice->setPositionY(glassJuice->getPositionY() - 1);
    if (glassJuice->getPositionY() > half - 10 || !nextButton || nextButton->isVisible() || drinkFinished) return;
    drinkFinished = true;
    nextButton->setEnabled(true);
    const engine::Size size = nextButton->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    nextButton->runAction(engine::sequence(engine::delayTime(0.5f), engine::show(),
                                           engine::callFunc([this, centre] { DelayParticle(2, nextButton, centre); }),
                                           engine::delayTime(1.0f), engine::callFunc([this] { onFeedBackSound(); })));
}

void LevelFrame::pollUnlocks() {
    const std::vector<UnlockRange>& ranges = data_.poll.unlock;
    if (ranges.empty()) return;
    std::vector<video_lock::LockedBadge> watched;
    for (const UnlockRange& range : ranges) {
        // A category's keys are read only once its list has been built.
        if (range.category > 1 && !categoryListBuilt[static_cast<std::size_t>(range.category)]) continue;
        for (int item = range.first; item <= range.last; ++item) {
            const auto badge = videoBadges.find(item);
            watched.push_back({item, badge == videoBadges.end() ? nullptr : badge->second});
        }
    }
    video_lock::videoUnlockPoll(this, watched, [this](bool on) { TouchStatus(on); });
}
