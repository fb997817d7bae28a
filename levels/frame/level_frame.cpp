// The frame's set-up, menu bar and notes popup, and the input it governs: the menu drawer,
// the input switch, the quit key, home, more games and the sound switch.
#include "levels/frame/level_frame.h"

#include <cstdio>

#include "app/admob_helper.h"
#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/screen_manager.h"
#include "app/store_links.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "popups/ring_alert_extra.h"
#include "screens/my_ads.h"

namespace {

// These pictures come in a pair: the sound button is built with the first, and SoundChecking and
// onSound hand both to the helpers that match the button to the stored setting.
constexpr const char* kClick = "playSound.mp3";
constexpr const char* kSoundOnPicture = "BT_Sound.png";
constexpr const char* kSoundOffPicture = "BT_Mute.png";
constexpr float kDrawerSlide = 0.2f;
// The menu button scales up and back in twice this time, 0.2 s, which equals kDrawerSlide, so
// enableMenu runs as the drawer reaches its place. Change the two together.
constexpr float kMenuPulse = 0.1f;

// A packaged picture the frame cannot do without; a missing one leaves an empty sprite in its
// place (the sprite's creation has logged it), so the step still builds.
using scene_helpers::pictureOrEmpty;

// The factors are applied in double precision and the product rounded to float.
float times(float scale, double factor) { return static_cast<float>(static_cast<double>(scale) * factor); }

void click() { engine::audio().playEffect(kClick, false, 1.0f, 0.0f, 1.0f); }

}  // namespace

// The name pointer and the row are kept, not copied, so both must outlive the step. visibleSize is
// read here because setUpStep derives the scale factors from it.
LevelFrame::LevelFrame(const char* name, const StepData& row) : name_(name), data_(row) {
    setName(name_);
    visibleSize = engine::director().getVisibleSize();
}

LevelFrame::~LevelFrame() = default;

std::shared_ptr<engine::Scene> LevelFrame::namedScene(const char* name) {
    std::shared_ptr<engine::Scene> scene = engine::Scene::create();
    scene->setName(name);
    return scene;
}

// Fails only when the base layer's own init fails; a missing picture does not stop the set-up.
bool LevelFrame::setUpStep() {
    if (!engine::Layer::init()) return false;
    engine::EventDispatcher& events = engine::director().eventDispatcher();

    // The lambdas call virtual handlers, so a derived step's overrides answer the touches. The
    // listener is kept in a member because TouchStatus switches it later.
    touchListener = engine::TouchAllAtOnceListener::create();
    touchListener->onTouchesBegan = [this](const engine::Touches& touches) { onTouchesBegan(touches); };
    touchListener->onTouchesMoved = [this](const engine::Touches& touches) { onTouchesMoved(touches); };
    touchListener->onTouchesEnded = [this](const engine::Touches& touches) { onTouchesEnded(touches); };
    events.addListener(touchListener, this);

    const SetUpRow& setUp = data_.setUp;
    gameState.AdManage = setUp.banner == Banner::Hidden;
    if (gameState.AdManage) {
        AdmobHelper::hideAd();
    } else {
        AdmobHelper::showAd();
    }
    if (std::shared_ptr<MyAds> ads = MyAds::create()) addChild(ads, MyAds::drawOrder, MyAds::bannerTag);
    if (setUp.preload == Preload::ChartBoost) AdmobHelper::loadChartBoost();
    if (setUp.preload == Preload::Admob) AdmobHelper::loadAdmob();

    // Replaces only the DesignSpace part of this object. The shift and the design() positions
    // below read these factors, so this has to come first.
    static_cast<DesignSpace&>(*this) = DesignSpace(visibleSize);
    // Shifts only where the two scales differ: with scaleX 2, baseScale 1.5 and a constant of 100,
    // shiftX is 50; with equal scales it is 0.
    shiftX = (scaleX - baseScale) * setUp.shiftConstant;

    engine::SpritePtr picture = pictureOrEmpty(setUp.background);
    picture->setName("background");
    picture->setPosition(design(512, 384));
    picture->setScale(scaleX, scaleY);
    addChild(picture, 0);
    background = picture.get();

    addBeforeMenuBar();
    addMenuItem();
    addSprites();
    // Needs soundButton, so it cannot move ahead of addMenuItem.
    SoundChecking();

    const bool replay = isReplay();
    // With no popup open yet, this switch-off leaves offUnderPopup_ alone. One made while the note
    // is open sets the flag, which is why it is cleared further down.
    if (setUp.inputOff == InputOffAtSetUp::BeforeNote) TouchStatus(false);
    if (setUp.recipeNote && !replay) Next_Wait(2);
    if (replay) runAction(engine::sequence(engine::callFunc([this] { ToolEntry(); })));
    if (setUp.inputOff == InputOffAtSetUp::AfterNote || setUp.inputOff == InputOffAtSetUp::WithoutNote)
        TouchStatus(false);
    addAfterInputSwitch();
    startKitchen();
    if (setUp.playedKey) engine::store().setBool(setUp.playedKey, true);
    // The set-up's own switches under its recipe note are the step's start, which the note's
    // close switches on.
    offUnderPopup_ = false;

    schedule([this](float) { checkSchedule(); }, "checkSchedule");

    // This listener is not kept in a member, so TouchStatus cannot switch it; onKeyReleased looks
    // at the menu bar's enabled state instead.
    std::shared_ptr<engine::KeyboardListener> keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); };
    events.addListener(keys, this);
    return true;
}

// --- menu bar and notes popup --------------------------------------------------------------

void LevelFrame::addMenuItem() {
    const MenuBarRow& row = data_.menuBar;
    using Handler = void (LevelFrame::*)(engine::Node*);
    auto button = [this](const char* picture, const char* name, engine::Vec2 position, Handler handler) {
        std::shared_ptr<engine::MenuItemImage> item = engine::MenuItemImage::create(
            pictureOrEmpty(picture), pictureOrEmpty(picture),
            [this, handler](engine::Node* sender) { (this->*handler)(sender); });
        item->setName(name);
        item->setPosition(position);
        item->setScale(baseScale);
        return item;
    };

    // Menu, sound and home share one spot while the drawer is closed; onMenu slides home out to x
    // 178 and sound to x 288.
    auto menu = button("BT_Menu.png", "menuButton", design(68, 695), &LevelFrame::onMenu);
    auto sound = button(kSoundOnPicture, "soundButton", design(68, 695), &LevelFrame::onSound);
    auto home = button("BT_Home.png", "homeButton", design(68, 695), &LevelFrame::onHome);
    auto more = button("BT_Level_MoreApps.png", "moreGamesButton", design(956, 695), &LevelFrame::onMoreGame);
    // The handler is called through a member pointer, and onNextLevel is virtual, so a step's own
    // override receives the press.
    auto next = button(row.nextPicture, "nextButton", design(956, row.nextY), &LevelFrame::onNextLevel);
    if (row.nextTag != engine::kNoTag) next->setTag(row.nextTag);
    std::shared_ptr<engine::MenuItemImage> ingredients;
    if (row.hasIngredients)
        ingredients = button("BT_Notes_Ingrediants.png", "ingredientsButton", design(68, row.ingredientsY),
                             &LevelFrame::onIngrediants);
    // These plain pointers own nothing. The items live on through the menu bar built from them,
    // and ingredientsButton stays null when the row has no such button.
    menuButton = menu.get();
    soundButton = sound.get();
    homeButton = home.get();
    moreGamesButton = more.get();
    nextButton = next.get();
    ingredientsButton = ingredients.get();

    // Already pulsing when it is revealed.
    next->runAction(engine::repeatForever(engine::sequence(engine::scaleTo(0.5f, times(baseScale, 0.95)),
                                                           engine::scaleTo(0.5f, times(baseScale, 1.05)))));

    std::vector<engine::MenuItemPtr> items{sound, home, more, menu, next};
    if (ingredients) items.push_back(ingredients);
    std::shared_ptr<engine::Menu> bar = engine::Menu::create(items);
    bar->setName("menuBar");
    bar->setPosition(0, 0);
    addChild(bar, row.drawOrder);
    menuBar = bar.get();

    // The drawer starts closed, in agreement with menuOpen being false.
    homeButton->setVisible(false);
    soundButton->setVisible(false);
    // Next is usable from the start only when isDebug is set and the row does not forbid it;
    // otherwise it must be both enabled and shown later.
    if (row.nextAlwaysHidden || !gameState.isDebug) {
        nextButton->setEnabled(false);
        nextButton->setVisible(false);
    }
    // Has to follow the assignment of ingredientsButton, whose position the note board takes.
    buildNotesPopup();
}

void LevelFrame::buildNotesPopup() {
    const NotesRow& row = data_.notes;
    std::shared_ptr<engine::Layer> layer = engine::Layer::create();
    layer->setName("notesLayer");
    layer->setPosition(0, 0);
    addChild(layer, 50);
    // The layer's visibility is the popup's open state: guarded and popupHoldsInput both read it.
    layer->setVisible(false);
    notesLayer = layer.get();

    engine::SpritePtr shade = pictureOrEmpty("black_screen.png");
    shade->setName("notesShade");
    shade->setPosition(design(512, 384));
    shade->setScale(scaleX, scaleY);
    notesLayer->addChild(shade);
    shade->setOpacity(200);

    engine::SpritePtr board = pictureOrEmpty("note_board.png");
    board->setName("noteBoard");
    board->setPosition(ingredientsButton ? ingredientsButton->getPosition()
                                         : design(row.boardRestDesign.x, row.boardRestDesign.y));
    // At zero scale, making the layer visible shows the shade but no board until the board is
    // scaled up.
    board->setScale(baseScale * 0);
    notesLayer->addChild(board);
    noteBoard = board.get();

    engine::SpritePtr note = pictureOrEmpty(row.dishNote);
    note->setName("dishNote");
    const engine::Size boardSize = noteBoard->getContentSize();
    // Content size is the unscaled size, so the note is placed by the board's real dimensions even
    // though its scale is zero here.
    note->setPosition(boardSize.width / 2, boardSize.height / 2);
    noteBoard->addChild(note);
    dishNote = note.get();

    ticks.clear();
    // tickCount must not exceed kMaxTicks, because the position arrays read below hold just that
    // many entries.
    for (int i = 0; i < row.tickCount; ++i) {
        engine::SpritePtr tick = pictureOrEmpty("right_tick.png");
        // Room for the five letters, up to ten digits and the terminator.
        char name[16];
        std::snprintf(name, sizeof name, "ticks%d", i);
        tick->setName(name);
        dishNote->addChild(tick);
        tick->setVisible(false);
        ticks.push_back(tick.get());
    }
    for (int i = 0; i < row.tickCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        ticks[at]->setPosition(row.tickX[at], row.tickY[at]);
    }
    // Bit i stands for tick i: a mask of 5, binary 101, shows ticks 0 and 2 and leaves the others
    // hidden.
    for (int i = 0; i < row.tickCount; ++i)
        if (row.shownAtStart & (1u << i)) ticks[static_cast<std::size_t>(i)]->setVisible(true);
}

// --- guards, drawer, input switch, quit key -------------------------------------------------

bool LevelFrame::guarded(Guard guard) const {
    // Guard::None lets the press through even while the notes popup or the step's own board is
    // showing.
    if (guard == Guard::None) return false;
    if (notesLayer && notesLayer->isVisible()) return true;
    return boardCoversButtons();
}

// Scales to absolute sizes, so the button ends at baseScale whatever its size at the start. A
// factor of 0.9 over 0.2 s shrinks it to 90 percent and restores it, 0.4 s in total.
void LevelFrame::pulse(engine::Node* button, double factor, float seconds) {
    button->runAction(engine::sequence(engine::scaleTo(seconds, times(baseScale, factor)),
                                       engine::scaleTo(seconds, baseScale)));
}

void LevelFrame::onMenu(engine::Node*) {
    if (guarded(data_.guards.menu)) return;
    click();
    if (!menuOpen) {
        // Opening shows the buttons before they move; closing moves them first and hides them
        // last, so the slide is visible both ways.
        homeButton->runAction(engine::sequence(engine::show(), engine::moveTo(kDrawerSlide, design(178, 695))));
        soundButton->runAction(engine::sequence(engine::show(), engine::moveTo(kDrawerSlide, design(288, 695))));
    } else {
        homeButton->runAction(engine::sequence(engine::moveTo(kDrawerSlide, design(68, 695)), engine::hide()));
        soundButton->runAction(engine::sequence(engine::moveTo(kDrawerSlide, design(68, 695)), engine::hide()));
    }
    // All three stay disabled until enableMenu runs at the end of the pulse, so a second press
    // cannot start an opposite slide midway.
    homeButton->setEnabled(false);
    soundButton->setEnabled(false);
    menuButton->setEnabled(false);
    menuButton->runAction(engine::sequence(engine::scaleTo(kMenuPulse, times(baseScale, 1.05)),
                                           engine::scaleTo(kMenuPulse, baseScale),
                                           engine::callFunc([this] { enableMenu(); })));
    // Flipped at once rather than when the slide ends; the disabled menu button keeps the next
    // press from reading it early.
    menuOpen = !menuOpen;
}

void LevelFrame::enableMenu() {
    // onMenu disables home and sound together, so the sound button's state stands for both.
    if (!soundButton->isEnabled()) {
        homeButton->setEnabled(true);
        soundButton->setEnabled(true);
    }
    menuButton->setEnabled(true);
}

bool LevelFrame::popupHoldsInput() const {
    // Before the notes popup is built notesLayer is null and counts as closed, so the input switch
    // can be used early in the set-up.
    return (notesLayer && notesLayer->isVisible()) || RingAlertExtra::openOn(this) != nullptr;
}

void LevelFrame::TouchStatus(bool enabled) {
    // A switch-on the step scheduled before a popup opened (the end of a move, a hint, a
    // reveal) must not let the step answer under the popup.
    const bool held = popupHoldsInput();
    // Each switch under a popup overwrites the flag, so the last one decides. A switch-on clears
    // it and still leaves the input off; resumeInputAfterPopup then turns it on.
    if (held) offUnderPopup_ = !enabled;
    const bool on = enabled && !held;
    if (touchListener) touchListener->setEnabled(on);
    if (menuBar) menuBar->setEnabled(on);
    // The step's widgets get the effective state, not the requested one, so they stay off under a
    // popup too.
    switchStepInput(on);
}

void LevelFrame::resumeInputAfterPopup() {
    // The flag is taken and cleared before switching. If another popup is still open, TouchStatus
    // keeps the input off and that popup's close can resume it. The closing popup must no longer
    // count as open here.
    const bool resume = !offUnderPopup_;
    offUnderPopup_ = false;
    if (resume) TouchStatus(true);
}

void LevelFrame::onKeyReleased(int) {
    // The menu bar's state stands for the whole input switch, so the key does nothing while the
    // input is off.
    if (!menuBar || !menuBar->isEnabled()) return;
    if (RingAlertExtra::openOn(this, RingAlertExtra::quitPopup)) return;  // one at a time
    click();
    // Must come before the popup opens. Under the open popup this would count as the step's own
    // switch-off, and closing the popup would leave the input off.
    TouchStatus(false);
    RingAlertExtra::open(this, RingAlertExtra::quitPopup);
}

// --- home, more games ----------------------------------------------------------------------

void LevelFrame::onHome(engine::Node*) {
    if (guarded(data_.guards.menu)) return;
    // Stopping the effects first lets the click that follows be heard.
    engine::audio().stopAllEffects();
    click();
    ScreenManager::onLevelSelect();
}

void LevelFrame::onMoreGame(engine::Node*) {
    if (guarded(data_.guards.menu)) return;
    // Pulse and click come before the connection test, so the press is answered even offline,
    // where nothing else happens.
    pulse(moreGamesButton, 0.9, 0.2f);
    click();
    if (!AdmobHelper::isInternetConnected()) return;
    AdmobHelper::showMoreApps(developerStoreLink);
}

// --- sound switch --------------------------------------------------------------------------

void LevelFrame::SoundChecking() {
    // The button was built with the sound-on picture; this brings it in line with the stored
    // setting.
    scene_helpers::applyStoredSoundSetting(soundButton, kSoundOnPicture, kSoundOffPicture);
}

void LevelFrame::onSound(engine::Node*) {
    if (guarded(data_.guards.sound)) return;
    pulse(soundButton, 0.9, 0.2f);
    // The click comes before the switch, so it plays under the setting held before the press.
    click();
    scene_helpers::toggleStoredSoundSetting(soundButton, kSoundOnPicture, kSoundOffPicture,
                                            scene_helpers::MusicOnSoundOn::resumeThenStartIfNone);
}
