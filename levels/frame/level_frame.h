#pragma once
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/design_space.h"
#include "engine/event_dispatcher.h"
#include "engine/geometry.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "levels/frame/step_data.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

// The frame every step scene of every dish is built on: the set-up order, the menu bar with
// the notes popup, the menu drawer, the input switch, the quit key, home and more games, the
// sound switch, numbered effects and praise voices, particle bursts, the hint arrow, the
// per-frame poll with the start hook, and the hand-over to the next step. Written once; where
// the steps differ, the frame reads the step's StepData row (step_data.h).
//
// The frame keeps the when; each step supplies the what: a step class derives from LevelFrame
// (through kitchen::KitchenStep), passes its name and row, and overrides the hooks below for
// its kitchen: its sprites (addSprites), its touch handlers and the dish operations the frame
// calls (ToolEntry, BoardAction, ...). Every node the frame builds is named after its member
// (ticks by index: "ticks0", "ticks1", ...).
class LevelFrame : public engine::Layer, public DesignSpace {
public:
    ~LevelFrame() override;

    const StepData& step() const { return data_; }
    // The step's name: its class, scene and layer name.
    const char* stepName() const { return name_; }

    // --- frame operations (the dish code calls them and binds them into action sequences) ---
    // The step's input on or off. While a popup holds the input (below) it stays off: a
    // switch-on waits for the popup's close, which switches the input on unless the step's
    // last switch meanwhile was off.
    void TouchStatus(bool enabled);
    // A popup that holds the step's input off is open: the quit popup, the video offer, the
    // recipe note, the loading popup (any multi-purpose popup of the step) or the notes popup.
    bool popupHoldsInput() const;
    void DelaySound(int number);
    void onFeedBackSound();
    void soapSound(int number);
    void changeSoundVarValue();
    void DelayParticle(int kind, engine::Node* parent, engine::Vec2 position);
    void ArrowMove(engine::Sprite* sprite, engine::Vec2 point, int angle, int kind);
    void Next_Wait(int which);
    void checkSchedule();
    void SoundChecking();
    void enableMenu();

    // --- button handlers of the menu bar (the sender is not used) ---
    void onMenu(engine::Node* sender);
    void onSound(engine::Node* sender);
    void onHome(engine::Node* sender);
    void onMoreGame(engine::Node* sender);
    void onIngrediants(engine::Node* sender);
    // The Next button; juice step 3 and croissant step 5 have handlers of their own.
    virtual void onNextLevel(engine::Node* sender);
    // Any key release (on Android the back key): the quit popup, while the menu bar is on.
    void onKeyReleased(int keyCode);

    // --- touches (dish code) ---
    virtual void onTouchesBegan(const engine::Touches& touches) {}
    virtual void onTouchesMoved(const engine::Touches& touches) {}
    virtual void onTouchesEnded(const engine::Touches& touches) {}

    // --- frame members ---
    engine::Size visibleSize;
    float shiftX = 0;
    engine::Sprite* background = nullptr;
    engine::Menu* menuBar = nullptr;
    engine::MenuItemImage* menuButton = nullptr;
    engine::MenuItemImage* soundButton = nullptr;
    engine::MenuItemImage* homeButton = nullptr;
    engine::MenuItemImage* moreGamesButton = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::MenuItemImage* ingredientsButton = nullptr;  // null in the steps without one
    engine::Layer* notesLayer = nullptr;
    engine::Sprite* noteBoard = nullptr;
    engine::Sprite* dishNote = nullptr;
    std::vector<engine::Sprite*> ticks;
    std::shared_ptr<engine::TouchAllAtOnceListener> touchListener;
    bool menuOpen = false;
    bool started = false;
    int soundBusy = 0;

    int toolPhase = 0;  // task counter of the tool-driven steps (the success burst's tick gate reads it)

    static constexpr int kBurstTag = 1;  // steam and hot oil

protected:
    LevelFrame(const char* name, const StepData& row);

    // A new step object, initialised, or null (allocation or set-up failed).
    template <class Step>
    static std::shared_ptr<Step> createStep() {
        Step* raw = new (std::nothrow) Step();
        if (!raw) return nullptr;
        std::shared_ptr<Step> made(raw);
        if (!made->init()) return nullptr;
        return made;
    }
    // A new scene named after the step holding a new step layer (no layer when it failed).
    template <class Step>
    static std::shared_ptr<engine::Scene> createStepScene() {
        std::shared_ptr<engine::Scene> scene = namedScene(Step::kName);
        if (std::shared_ptr<Step> layer = createStep<Step>()) scene->addChild(layer);
        return scene;
    }
    static std::shared_ptr<engine::Scene> namedScene(const char* name);

    // The set-up, in its fixed order: touch listener; banner and advertising layer; scale
    // factors and shiftX; background; addBeforeMenuBar; addMenuItem; addSprites;
    // SoundChecking; recipe note and input switch as the step's row says; addAfterInputSwitch;
    // startKitchen; checkSchedule every frame; key listener.
    bool setUpStep();
    void addMenuItem();

    // --- the kitchen: dish code of each step ---
    virtual void addBeforeMenuBar() {}     // set-up sprites right after the background
    virtual void addAfterInputSwitch() {}  // set-up nodes right before startKitchen
    virtual void addSprites() {}
    virtual void startKitchen() {}  // the step's own set-up after its input switch
    virtual void ToolEntry() {}
    virtual void BoardAction() {}
    virtual void DelayTask(int stage) {}
    virtual void takeDishPhoto() {}  // the camera continuation of bacon-and-ham 3 and fried-egg 2
    // A step played again (a second croissant) opens no recipe note and calls its ToolEntry at
    // once in its set-up.
    virtual bool isReplay() const { return false; }
    // The step's own widgets that the input switch turns on and off with the frame's.
    virtual void switchStepInput(bool enabled) {}
    // A board of the step's own that turns the frame buttons' presses away while it shows,
    // as the notes popup does.
    virtual bool boardCoversButtons() const { return false; }
    // The step's part of the per-frame poll, after the frame's.
    virtual void pollStep() {}
    // StartHook::StepsOwn: what the step does once, on the update after the first popup closed.
    virtual void runOwnStartHook() {}
    // Leave::StepsOwn: the step's own way out of Next_Wait(which).
    virtual void leaveOwnWay(int which) {}
    // A burst of this kind was just made: the step may dress it (its texture).
    virtual void dressBurst(Burst burst, engine::ParticleSystem& system) {}

    engine::Vec2 shifted(float x, float y) const { return {shiftX + x * baseScale, y * scaleY}; }

    // A popup of the step has closed: its input comes back on, unless the step switched it
    // off while the popup was open.
    void resumeInputAfterPopup();

private:
    bool guarded(Guard guard) const;
    void buildNotesPopup();
    void pulse(engine::Node* button, double factor, float seconds);
    void leave(const Handover& handover, int which);
    void runStartHook();
    engine::Node* addBurst(Burst burst, engine::Node* parent, engine::Vec2 position);

    const char* name_;
    const StepData& data_;
    bool offUnderPopup_ = false;  // the step's last switch while a popup held the input was off
};
