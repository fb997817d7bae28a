#pragma once
#include <array>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/event_dispatcher.h"
#include "engine/geometry.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "levels/frame/step_data.h"

namespace engine {
class ScrollView;
class Widget;
}  // namespace engine

// The frame every step scene of every dish is built on: the set-up order, the menu bar with
// the notes popup, the menu drawer, the input switch, the quit key, home and more games, the
// sound switch, numbered effects and praise voices, particle bursts, the hint arrow, the
// per-frame poll with the start hook, and the hand-over to the next step. Written once; where
// the steps differ, the frame reads the step's row of the tables in step_data.h.
//
// A step class derives from LevelFrame, names its StepId, and supplies its kitchen: the
// background picture and shift constant of its set-up, its sprites (addSprites), its touch
// handlers and the dish operations the frame calls (ToolEntry, BoardAction, ...). Every node
// the frame builds is named after its member (ticks by index: "ticks0", "ticks1", ...).
class LevelFrame : public engine::Layer {
public:
    ~LevelFrame() override;

    // What the dish's set-up gives the frame's set-up order.
    struct Kitchen {
        const char* background;  // the step's background picture, at design (512, 384)
        float shiftConstant;     // shiftX = (scaleX - baseScale) * this; 0 where nothing is shifted
        // Set-up sprites of the kitchen that come before the menu bar (right after the
        // background), and after the input switch (right before startKitchen); optional.
        void (*beforeMenuBar)(LevelFrame& step) = nullptr;
        void (*afterInputSwitch)(LevelFrame& step) = nullptr;
    };

    const StepData& step() const { return data_; }

    // --- frame operations (the dish code calls them and binds them into action sequences) ---
    void TouchStatus(bool enabled);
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
    float scaleX = 0;
    float scaleY = 0;
    float baseScale = 0;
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

    // --- dish members the frame reads (the dish code builds and fills them; empty until then) ---
    int toolPhase = 0;                          // task counter of the tool-driven steps
    engine::Node* mouldBoard = nullptr;         // fried-egg step 1: the mould choice, a guard while shown
    engine::ScrollView* itemScroll = nullptr;   // the choice list of the picker steps
    std::vector<engine::Widget*> categoryButtons;
    std::vector<engine::Widget*> itemButtons;
    std::map<int, engine::Sprite*> videoBadges;  // by item number
    std::array<bool, 4> categoryListBuilt{};     // [category], 1 to 3
    std::array<engine::Sprite*, 7> hintHand{};   // counted from 1 by the dishes: hintHand[6] is the seventh
    engine::Sprite* pan = nullptr;
    engine::Sprite* baconPlate = nullptr;
    engine::Sprite* tongs = nullptr;
    engine::Sprite* butterPlate = nullptr;
    engine::Sprite* waterGlass = nullptr;
    engine::Sprite* servingGlass = nullptr;
    engine::Node* glassJuice = nullptr;
    engine::Node* glassJuiceShade = nullptr;
    bool sipping = false;
    bool drinkFinished = false;
    engine::Sprite* finalOmelet = nullptr;  // omelet step 3: the omelet with its toppings as children

    // The file omelet step 3 leaves for steps 4 and 5.
    static constexpr const char* kDecoratedOmeletFile = "GeneratedRenderTexture1.png";
    static constexpr int kBurstTag = 1;  // steam and hot oil

protected:
    explicit LevelFrame(StepId id);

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
        std::shared_ptr<engine::Scene> scene = namedScene(Step::kStep);
        if (std::shared_ptr<Step> layer = Step::create()) scene->addChild(layer);
        return scene;
    }
    static std::shared_ptr<engine::Scene> namedScene(StepId id);

    // The set-up, in its fixed order: touch listener; banner and advertising layer; scale
    // factors and shiftX; background; addMenuItem; addSprites; SoundChecking; recipe note and
    // input switch as the step's row says; startKitchen; checkSchedule every frame; key listener.
    bool setUpStep(const Kitchen& kitchen);
    void addMenuItem();

    // --- the kitchen: dish code of each step ---
    virtual void addSprites() {}
    virtual void startKitchen() {}  // the step's own set-up after its input switch
    virtual void ToolEntry() {}
    virtual void BoardAction() {}
    virtual void DelayTask(int stage) {}
    virtual void takeDishPhoto() {}  // the camera continuation of bacon-and-ham 3 and fried-egg 2

    engine::Vec2 design(float x, float y) const { return {x * scaleX, y * scaleY}; }
    engine::Vec2 shifted(float x, float y) const { return {shiftX + x * baseScale, y * scaleY}; }

private:
    bool guarded(Guard guard) const;
    void buildNotesPopup();
    void pulse(engine::Node* button, double factor, float seconds);
    void leave(const Handover& handover);
    void saveDecoratedOmelet();
    void runStartHook();
    void drainGlass();
    void pollUnlocks();
    engine::Node* addBurst(Burst burst, engine::Node* parent, engine::Vec2 position);

    const StepData& data_;
};
