/*
 * Builds the dish strip and turns a tap on a dish into the opening of its first step. A tap stores
 * the dish's tag in gameState.loadingScreenTag, goes through the video lock, plays a burst and,
 * after a wait, ends in Next_Wait, which reads that tag again. TouchStatus is the shared input
 * lock: the scroll demonstration and a picked dish switch it off, and the end of the demonstration
 * or a closed popup switches it on. A repeating check watches for closed popups and video unlocks.
 * Buttons are found by tag, so their tags must be set before badges, labels and the jug are
 * attached.
 */
#include "screens/level_select.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/admob_helper.h"
#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/screen_manager.h"
#include "app/step_registry.h"
#include "app/store_links.h"
#include "app/video_lock.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "popups/ring_alert_extra.h"
#include "screens/my_ads.h"

namespace {

constexpr const char* kClick = "playSound.mp3";
constexpr const char* kSoundOn = "BT_Sound.png";
constexpr const char* kSoundOff = "BT_Mute.png";

constexpr int kJuiceTag = 51;
// Each button's x in the strip (times baseScale), in button order: from left to right the
// strip reads croissant, egg muffin, corn flakes, fried egg, juice, omelet, bacon and ham.
constexpr float kStripX[kDishCount] = {4200, 4950, 1950, 2700, 3450, 450, 1200};
constexpr float kStripY = 265;

// The video badges, by the tag of the dish button each sits on ("dishBadges0" on the
// croissant); the item of each is its dish's.
constexpr int kBadgedDishTags[4] = {61, 31, 51, 21};
// Gives 0 when the dish table has no dish with the badge's tag. Index 3, for example, is tag 21,
// the bacon and ham.
int badgeItem(std::size_t index) {
    const Dish* dish = dishByTag(kBadgedDishTags[index]);
    return dish ? dish->videoItemNumber : 0;
}
// The poll goes through the items in ascending order: 515, 516, 517, 518.
constexpr int kPollOrder[4] = {3, 1, 2, 0};

constexpr int kScrollDemoVisits = 5;  // the demonstration runs while "isScrollTime" is at most this
constexpr float kScrollOutSeconds = 3.5f;
constexpr float kScrollBackSeconds = 2.0f;

using scene_helpers::pictureOrEmpty;

using scene_helpers::menuItem;

void click() { engine::audio().playEffect(kClick); }

void logTouch(const char* what, engine::Touch* touch) {
    const engine::Vec2 location = touch->getLocation();
    engine::log("%s: X= %f  and  Y=%f", what, location.x, location.y);
}

}  // namespace

std::shared_ptr<engine::Scene> LevelSelect::createScene() { return scene_helpers::sceneOf<LevelSelect>("LevelSelect"); }

std::shared_ptr<LevelSelect> LevelSelect::create() { return engine::makeNode<LevelSelect>(); }

LevelSelect::~LevelSelect() = default;

bool LevelSelect::init() {
    setName("LevelSelect");
    visibleSize = engine::director().getVisibleSize();
    visibleOrigin = engine::director().getVisibleOrigin();

    touchListener = engine::TouchOneByOneListener::create();
    // This listener only logs, so it must not swallow touches that the strip and the buttons need.
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [](engine::Touch* touch) {
        logTouch("Began", touch);
        return true;
    };
    touchListener->onTouchMoved = [](engine::Touch* touch) { logTouch("Move", touch); };
    touchListener->onTouchEnded = [](engine::Touch* touch) { logTouch("Ended", touch); };
    engine::director().eventDispatcher().addListener(touchListener, this);
    AdmobHelper::hideAd();
    AdmobHelper::loadAdmob();
    // While this is set, the MyAds check keeps the whole banner strip hidden, so the layer added
    // below shows nothing on this screen.
    gameState.AdManage = true;
    if (auto ads = MyAds::create()) addChild(ads, MyAds::drawOrder, MyAds::bannerTag);

    // Assigns only the DesignSpace base of this object. It has to follow the reading of
    // visibleSize and precede each use of design(), scaleX, scaleY and baseScale below.
    static_cast<DesignSpace&>(*this) = DesignSpace(visibleSize);

    engine::SpritePtr back = pictureOrEmpty("selection_bg.png");
    back->setName("background");
    back->setPosition(design(512, 384));
    back->setScale(scaleX, scaleY);
    addChild(back);
    background = back.get();

    auto scroll = engine::ScrollView::create();
    scroll->setName("dishScroll");
    scroll->setDirection(engine::ScrollView::Direction::Horizontal);
    scroll->setPosition(0, 50 * scaleY);
    scroll->setTouchEnabled(true);
    scroll->setContentSize({1024 * scaleX, 500 * scaleY});
    scroll->setBounceEnabled(true);
    // The width uses baseScale, as the buttons' x positions do, so both shrink together. With a
    // baseScale of 0.5 the strip is 2700 wide and the button at 4950 lands at 2475, still inside.
    scroll->setInnerContainerSize({5400 * baseScale, 501 * scaleY});
    addChild(scroll);
    scroll->setScrollBarEnabled(false);
    dishScroll = scroll.get();

    // The order matters from here on: the buttons go into dishScroll, SoundChecking needs the
    // soundButton that addMenuItem makes, and TouchStatus further down needs the listener, the
    // menu bar and the strip.
    addDishButtons();
    addMenuItem();
    SoundChecking();
    schedule([this](float) { checkSchedule(); }, "checkSchedule");

    engine::KeyValueStore& store = engine::store();
    // The stored count starts the demonstration at 0 to 5, so it runs six times. It is raised in
    // CallIntertial, not here, so a visit that ends before the strip has reached its right end is
    // not counted.
    if (store.getInt(stored_keys::isScrollTime) <= kScrollDemoVisits) {
        TouchStatus(false);
        dishScroll->scrollToRight(kScrollOutSeconds, false);
        // The delay equals the duration of the outward scroll, so the way back starts as the strip
        // arrives at the right.
        scheduleOnce([this](float) { CallIntertial(); }, kScrollOutSeconds, "CallIntertial");
    }

    keyListener = engine::KeyboardListener::create();
    keyListener->onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); };
    engine::director().eventDispatcher().addListener(keyListener, this);
    return true;
}

void LevelSelect::addDishButtons() {
    for (std::size_t i = 0; i < dishButtons.size(); ++i) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "BT_Level_%d.png", static_cast<int>(i) + 1);
        engine::ButtonPtr button = engine::Button::create(picture);
        // A missing picture leaves a null slot in dishButtons, which is why each later loop over
        // the array tests for null.
        if (!button) continue;
        button->setName("dishButtons" + std::to_string(i));
        dishScroll->addChild(button);
        button->setClickCallback([this](engine::Node* sender) { onLevel(sender); });
        button->setScale(baseScale);
        dishButtons[i] = button.get();
    }
    for (std::size_t i = 0; i < dishButtons.size(); ++i) {
        if (!dishButtons[i]) continue;
        // Slot i takes the tag of row i of the dish table. From here on buttonWithTag can find the
        // button, and onLevel reads the same tag to learn which dish was tapped.
        dishButtons[i]->setTag(dishes()[i].tag());
        dishButtons[i]->setPosition(kStripX[i] * baseScale, kStripY * scaleY);
    }
    if (engine::Button* juice = buttonWithTag(kJuiceTag)) juice->setPressZoom(0.1f);

    for (std::size_t i = 0; i < dishBadges.size(); ++i) {
        engine::Button* button = buttonWithTag(kBadgedDishTags[i]);
        if (!button) continue;
        engine::SpritePtr badge = pictureOrEmpty(video_lock::kDishBadgePicture);
        badge->setName("dishBadges" + std::to_string(i));
        const engine::Size size = button->getContentSize();
        // Measured in the button's own unscaled space, because the badge is its child. On a button
        // of 600 by 500 it sits at (300, 170), 80 below the middle.
        badge->setPosition(size.width / 2, size.height / 2 - 80);
        button->addChild(badge);
        dishBadges[i] = badge.get();
    }
    for (int index : kPollOrder) {
        // An unlocked dish keeps its badge as a hidden sprite, so the array still holds a pointer
        // that checkSchedule can hand to the poll.
        if (dishBadges[index] && video_lock::isUnlocked(badgeItem(static_cast<std::size_t>(index))))
            dishBadges[index]->setVisible(false);
    }

    if (engine::Button* juice = buttonWithTag(kJuiceTag)) {
        engine::SpritePtr jug = pictureOrEmpty("selection_jug.png");
        jug->setName("jugSprite");
        jug->setPosition(525, 250);
        juice->addChild(jug);
        jugSprite = jug.get();

        engine::SpritePtr shadow = pictureOrEmpty("selection_jug_shadow.png");
        shadow->setName("jugShadow");
        shadow->setPosition(525, 250);
        juice->addChild(shadow);
        jugShadow = shadow.get();
    }

    const int labelTags[2] = {61, 71};  // croissant, egg muffin
    const char* playedKeys[2] = {stored_keys::isCroissantPlayed, stored_keys::isEggMuffinsPlayed};
    for (std::size_t i = 0; i < newLabels.size(); ++i) {
        engine::Button* button = buttonWithTag(labelTags[i]);
        if (!button) continue;
        engine::SpritePtr label = pictureOrEmpty("selection_label.png");
        label->setName("newLabels" + std::to_string(i));
        label->setPosition(575, 320);
        button->addChild(label, -1);  // behind the button's picture
        newLabels[i] = label.get();
        // The stored flag is read only while the screen is built, so a label that has become
        // outdated disappears on the next visit.
        if (engine::store().getBool(playedKeys[i])) label->setVisible(false);
    }

    // The juice is a child of the jug, centred on it, so without a juice button there is no jug
    // and jugJuice stays null. onLevel tests for that before it starts the drain.
    if (jugSprite) {
        if (auto juice = engine::ProgressTimer::create(pictureOrEmpty("selection_jug_juice.png"))) {
            juice->setName("jugJuice");
            juice->setBarChangeRate({0, 1});  // only its height changes
            juice->setMidpoint({1, 0});
            const engine::Size jug = jugSprite->getContentSize();
            juice->setPosition(jug.width / 2, jug.height / 2);
            jugSprite->addChild(juice);
            juice->setPercentage(100);
            jugJuice = juice.get();
        }
    }
}

// Returns null when the dish has no button, or when the tags have not been set yet. Callers skip
// their decoration in that case.
engine::Button* LevelSelect::buttonWithTag(int tag) const {
    for (engine::Button* button : dishButtons) {
        if (button && button->getTag() == tag) return button;
    }
    return nullptr;
}

void LevelSelect::addMenuItem() {
    auto menu = menuItem("BT_Menu.png", "menuButton", [this](engine::Node* sender) { onMenu(sender); });
    auto sound = menuItem(kSoundOn, "soundButton", [this](engine::Node* sender) { onSound(sender); });
    auto home = menuItem("BT_Home.png", "homeButton", [this](engine::Node* sender) { onHome(sender); });
    auto moreGames =
        menuItem("BT_Level_MoreApps.png", "moreGamesButton", [this](engine::Node* sender) { onMoreGame(sender); });
    for (const auto& item : {menu, sound, home, moreGames}) item->setScale(baseScale);
    // Sound and home start under the menu button and stay hidden until onMenu slides them out.
    menu->setPosition(design(68, 710));
    sound->setPosition(design(68, 710));
    home->setPosition(design(68, 710));
    moreGames->setPosition(design(956, 710));

    auto bar = engine::Menu::create({sound, home, moreGames, menu});
    bar->setName("menuBar");
    bar->setPosition(0, 0);
    // Order 10 puts the bar above the strip and the background, but below the banner layer at
    // MyAds::drawOrder, which is 105.
    addChild(bar, 10);
    menuBar = bar.get();
    menuButton = menu.get();
    soundButton = sound.get();
    homeButton = home.get();
    moreGamesButton = moreGames.get();
    homeButton->setVisible(false);
    soundButton->setVisible(false);
}

void LevelSelect::SoundChecking() { scene_helpers::applyStoredSoundSetting(soundButton, kSoundOn, kSoundOff); }

// Opens or closes the drawer. menuOpen flips at once, while the three buttons stay disabled until
// the animation is over, so a second tap cannot start an opposite slide halfway. The menu button's
// two pulses of 0.1 s take as long as the 0.2 s slide, and enableMenu then runs as the last link
// of that chain.
void LevelSelect::onMenu(engine::Node*) {
    click();
    using engine::moveTo;
    if (!menuOpen) {
        homeButton->setVisible(true);
        homeButton->runAction(moveTo(0.2f, design(168, 705)));
        soundButton->setVisible(true);
        soundButton->runAction(moveTo(0.2f, design(268, 705)));
        menuOpen = true;
    } else {
        // Hiding comes after the slide in the sequence; hidden first, the buttons would vanish
        // without being seen to move back.
        homeButton->runAction(engine::sequence(moveTo(0.2f, design(68, 705)), engine::hide()));
        soundButton->runAction(engine::sequence(moveTo(0.2f, design(68, 705)), engine::hide()));
        menuOpen = false;
    }
    homeButton->setEnabled(false);
    soundButton->setEnabled(false);
    menuButton->setEnabled(false);
    menuButton->runAction(engine::sequence(engine::scaleTo(0.1f, 1.05f * baseScale), engine::scaleTo(0.1f, baseScale),
                                           engine::callFunc([this] { enableMenu(); })));
}

// Ends the lock that onMenu sets. Home and sound are always switched together, so testing the
// sound button is enough for both.
void LevelSelect::enableMenu() {
    if (!soundButton->isEnabled()) {
        homeButton->setEnabled(true);
        soundButton->setEnabled(true);
    }
    menuButton->setEnabled(true);
}

void LevelSelect::onSound(engine::Node*) {
    soundButton->runAction(engine::sequence(engine::scaleTo(0.2f, 0.9f * baseScale), engine::scaleTo(0.2f, baseScale)));
    click();
    scene_helpers::toggleStoredSoundSetting(soundButton, kSoundOn, kSoundOff,
                                            scene_helpers::MusicOnSoundOn::resumeOrStart);
}

// Effects are stopped before the click is played, because the other order would cut off the click
// too. Input is locked so that no second press lands while the title screen is being opened.
void LevelSelect::onHome(engine::Node*) {
    engine::audio().stopAllEffects();
    click();
    TouchStatus(false);
    ScreenManager::onSplash();
}

void LevelSelect::onMoreGame(engine::Node*) {
    moreGamesButton->runAction(
        engine::sequence(engine::scaleTo(0.2f, 0.9f * baseScale), engine::scaleTo(0.2f, baseScale)));
    click();
    // The test comes after the pulse and the click, so an offline press is still acknowledged but
    // opens nothing.
    if (!AdmobHelper::isInternetConnected()) return;
    AdmobHelper::showMoreApps(developerStoreLink);
}

void LevelSelect::onKeyReleased(int) {
    // Any key leads back to the title screen, as the key code is ignored. The menu bar doubles as
    // the guard: it is disabled during the demonstration, after a dish is picked and by the first
    // key release, so keys do nothing then.
    if (!menuBar->isEnabled()) return;
    click();
    menuBar->setEnabled(false);
    ScreenManager::onSplash();
}

// Switches all input of this screen as one. New controls belong here too, or they would stay live
// during the demonstration and while a picked dish waits to open.
void LevelSelect::TouchStatus(bool on) {
    touchListener->setEnabled(on);
    menuBar->setEnabled(on);
    dishScroll->setEnabled(on);
    dishScroll->setTouchEnabled(on);
    for (engine::Button* button : dishButtons) {
        if (button) button->setTouchEnabled(on);
    }
}

void LevelSelect::CallIntertial() {
    engine::KeyValueStore& store = engine::store();
    store.setInt(stored_keys::isScrollTime, store.getInt(stored_keys::isScrollTime) + 1);
    dishScroll->scrollToLeft(kScrollBackSeconds, false);
    // Input returns 1.5 s into the 2 s scroll back, so it is off for about 5 s in all, counting
    // the 3.5 s way out.
    runAction(engine::sequence(engine::delayTime(1.5f), engine::callFunc([this] { TouchStatus(true); })));
}

void LevelSelect::checkSchedule() {
    if (gameState.RingIndex == RingAlertExtra::popupClosed) {
        // Reset at once, so that one closed popup restores input once and not on each later tick.
        gameState.RingIndex = 0;
        TouchStatus(true);
    }
    std::vector<video_lock::LockedBadge> badges;
    // The list is rebuilt on each call. An entry's badge is null when its dish has no button,
    // while its item number is still passed on.
    for (int index : kPollOrder) badges.push_back({badgeItem(static_cast<std::size_t>(index)), dishBadges[index]});
    video_lock::videoUnlockPoll(this, badges, [this](bool on) { TouchStatus(on); });
}

void LevelSelect::onLevel(engine::Node* sender) {
    click();
    const int tag = sender->getTag();
    // Stored before the lock is tested, so the tag is set for a locked dish as well. Next_Wait
    // relies on it later, when the sender is no longer at hand.
    gameState.loadingScreenTag = tag;

    const int item = video_lock::videoItemNumber(video_lock::LockedList::Dishes, tag);
    // A true result means the dish is locked and the offer takes over: no burst, no change of
    // FoodIndex and no step opened. The callback lets the offer switch this screen's input.
    if (video_lock::offerVideoIfLocked(this, item, tag, [this](bool on) { TouchStatus(on); })) return;

    engine::audio().playEffect("particle.mp3");
    const Dish* dish = dishByTag(tag);
    gameState.FoodIndex = dish ? dish->foodIndex : 0;
    // Keeps a second dish from being picked during the wait, which would replace loadingScreenTag
    // before Next_Wait reads it.
    TouchStatus(false);

    const engine::Size size = sender->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    // The burst runs later, from an action, so it holds the button weakly and is skipped if the
    // button is gone by then.
    std::weak_ptr<engine::Node> button = sender->weak();
    auto burst = engine::callFunc([this, button, centre] {
        if (auto node = button.lock()) DelayParticle(1, node.get(), centre);
    });
    float wait = 1.0f;
    if (tag == kJuiceTag) {
        if (jugJuice) jugJuice->runAction(engine::progressFromTo(3.0f, 100, 0));
        // Matches the 3 s drain from 100 to 0 percent, so the juice step opens as the jug runs
        // empty. Other dishes wait 1 s.
        wait = 3.0f;
    }
    runAction(engine::sequence(burst, engine::delayTime(wait), engine::callFunc([this] { Next_Wait(0); })));
}

void LevelSelect::DelayParticle(int kind, engine::Node* node, engine::Vec2 point) {
    // Other kinds and a null node do nothing. The burst becomes a child of the node, so the point
    // is in that node's space, such as the centre that onLevel computes from the content size.
    if (kind != 1 || !node) return;
    engine::audio().playEffect("particle.mp3");
    if (auto burst = engine::ParticleSystem::create("logo.plist")) {
        burst->setPosition(point);
        burst->setScale(0.5f, 0.6f);
        node->addChild(burst);
    }
}

// Step 1 of the dish named by loadingScreenTag (the croissant with RollCount back to 0), each
// through its ScreenManager opener with a 0.25 s fade; not through the loading popup.
void LevelSelect::Next_Wait(int) {
    const Dish* dish = dishByTag(gameState.loadingScreenTag);
    if (!dish || !step_registry::openFirstStep(dish->foodIndex))
        engine::log("LevelSelect: no first step for the dish with tag %d", gameState.loadingScreenTag);
}
