/*
 * Builds the title screen beneath a loading layer, then brings it to life on timers. init places
 * pictures and controls, switches input off and calls Generatebird, whose delay ends in DelayTask;
 * that removes the loading layer, runs the intro and schedules PlayEnable. Popups and the web
 * poster report back through gameState, which checkSchedule polls to switch input on or off. The
 * design scale must be set before anything is placed, and the listener and menu must exist before
 * TouchStatus can act on them. A tap on play goes through Next_Wait to the level selection.
 */
#include "screens/splash.h"

#include <string>
#include <vector>

#include "app/admob_helper.h"
#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/screen_manager.h"
#include "app/shell_links.h"
#include "app/store_links.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "popups/ring_alert.h"
#include "popups/ring_alert_extra.h"
#include "popups/ring_alert_more_game.h"
#include "screens/my_ads.h"
#include "screens/new_game_icon.h"

namespace {

constexpr const char* kClick = "playSound.mp3";
constexpr const char* kSoundOn = "BT_Sound.png";
constexpr const char* kSoundOff = "BT_Mute.png";

// The loading animation's sound cues, at their time from the start of the scene.
struct SoundCue {
    float time;
    const char* effect;
};
// Rows must stand in order of time: Generatebird plays them as one sequence and turns each time
// into the gap since the row before, so 3.68 followed by 5.10 becomes a wait of about 1.42 s.
constexpr SoundCue kLoadingSoundCues[] = {
    {0.00f, "main panel tap.mp3"}, {0.41f, "main panel tap.mp3"}, {0.82f, "main panel tap.mp3"},
    {1.23f, "main panel tap.mp3"}, {1.64f, "main panel tap.mp3"}, {2.05f, "main panel tap.mp3"},
    {2.46f, "main panel tap.mp3"}, {2.87f, "main panel tap.mp3"}, {3.28f, "main panel tap.mp3"},
    {3.68f, "cake_tap.mp3"},
    {5.10f, "item go woosh.mp3"}, {5.60f, "item go woosh.mp3"}, {6.10f, "item go woosh.mp3"},
    {6.60f, "item go woosh.mp3"}, {7.10f, "item go woosh.mp3"}, {7.60f, "item go woosh.mp3"},
    {8.10f, "Char_jump.mp3"},
};
// The end of the cue sequence, not a sound: after the last cue at 8.10 it adds a silent wait of
// about 1.07 s. It must not lie before the last cue, or that wait would be negative.
constexpr float kCueSequenceEnd = 9.17f;

// A missing packaged picture leaves an empty sprite in its place, so the screen still works.
using scene_helpers::pictureOrEmpty;

using scene_helpers::menuItem;

void click() { engine::audio().playEffect(kClick); }

}  // namespace

std::shared_ptr<engine::Scene> Splash::createScene() { return scene_helpers::sceneOf<Splash>("Splash"); }

std::shared_ptr<Splash> Splash::create() { return engine::makeNode<Splash>(); }

// Defined here because the header only forward-declares NewGameIconDownload, and the unique_ptr
// that owns it can be destroyed only where the full type is known.
Splash::~Splash() = default;

bool Splash::init() {
    setName("Splash");
    visibleSize = engine::director().getVisibleSize();
    visibleOrigin = engine::director().getVisibleOrigin();
    // Overwrites the private base in place once the size is known. scaleX, scaleY, baseScale and
    // design() come from it, so this must stay ahead of the calls below that place or scale nodes.
    static_cast<DesignSpace&>(*this) = DesignSpace(visibleSize);

    AdmobHelper::hideAd();
    gameState.AdManage = true;
    if (auto ads = MyAds::create()) addChild(ads, MyAds::drawOrder, MyAds::bannerTag);
    gameState.LevelNumber = 0;

    addDecorations();

    touchListener = engine::TouchAllAtOnceListener::create();
    touchListener->onTouchesBegan = [this](const engine::Touches& touches) { onTouchesBegan(touches); };
    touchListener->onTouchesMoved = [this](const engine::Touches& touches) { onTouchesMoved(touches); };
    touchListener->onTouchesEnded = [this](const engine::Touches& touches) { onTouchesEnded(touches); };
    engine::director().eventDispatcher().addListener(touchListener, this);

    // SoundChecking passes on soundButton, which addMenuItem creates, so the two cannot swap.
    // requestNewGameIconWeb further down likewise reads newGameIconPosition.
    addMenuItem();
    SoundChecking();
    newGameIconPosition = design(89.5f, 666.5f);

    // Alternate visits: an interstitial of the second network, or (online) the web poster.
    if (gameState.isLoadChartBoost) {
        // The flag flips at each visit, online or not. It is false in a fresh state, so the first
        // visit takes the poster branch and sets it, the second loads the interstitial and clears
        // it, and the third is back at the poster.
        gameState.isLoadChartBoost = false;
        AdmobHelper::loadChartBoost();
    } else {
        gameState.isLoadChartBoost = true;
        if (AdmobHelper::isInternetConnected()) openWebPoster();
    }

    requestNewGameIconWeb();
    // Comes after both the listener and the menu exist. Input then stays off during loading, until
    // the intro or checkSchedule turns it on.
    TouchStatus(false);
    Generatebird();
    ForMoreAlert();

    keyListener = engine::KeyboardListener::create();
    keyListener->onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); };
    engine::director().eventDispatcher().addListener(keyListener, this);
    schedule([this](float) { checkSchedule(); }, "checkSchedule");
    return true;
}

// placed hands the sprite to the layer's child list and returns a plain pointer, so a member
// holding one is valid only while the child stays attached. standing keeps a picture's proportions
// with baseScale, while background and table are stretched by scaleX and scaleY separately.
void Splash::addDecorations() {
    auto placed = [this](const char* picture, const char* name, engine::Vec2 position, int z) {
        engine::SpritePtr sprite = pictureOrEmpty(picture);
        sprite->setName(name);
        sprite->setPosition(position);
        addChild(sprite, z);
        return sprite.get();
    };
    // Pictures standing on the table are anchored at the middle of their bottom edge.
    auto standing = [&](const char* picture, const char* name, engine::Vec2 position, int z) {
        engine::Sprite* sprite = placed(picture, name, position, z);
        sprite->setAnchorPoint({0.5f, 0.0f});
        sprite->setScale(baseScale);
        return sprite;
    };

    background = placed("main_bg.png", "background", design(512, 384), 0);
    background->setScale(scaleX, scaleY);
    tableSprite = placed("table.png", "tableSprite", design(512, 192), 0);
    tableSprite->setScale(scaleX, scaleY);
    // Starts above the 768-high design area, out of sight, until DelayTask moves it down.
    titleSprite = standing("title.png", "titleSprite", design(604, 996), 1);

    splashGlasses[0] = standing("splash_glass_1.png", "splashGlasses1", design(82, 310), 0);
    splashGlasses[1] = standing("splash_glass_2.png", "splashGlasses2", design(221, 302), 0);
    splashBowls[0] = standing("splash_bowl_1.png", "splashBowls1", design(123, 221), 0);
    splashBowls[1] = standing("splash_bowl_2.png", "splashBowls2", design(795, 135), 0);
    splashBowls[2] = standing("splash_bowl_3.png", "splashBowls3", design(317, 101), 0);

    // The steam is optional: without it steamParticle stays null. As a child of the second bowl it
    // is positioned in the bowl's own coordinates and scales with it.
    if (auto steam = engine::ParticleSystem::create("kouqi.plist")) {
        steam->setName("steamParticle");
        steam->setPosition(295, 118);
        splashBowls[1]->addChild(steam);
        steamParticle = steam.get();
    }

    // The glasses breathe in turn (absolute scale 1.0, as the decoration always did).
    using engine::delayTime;
    using engine::scaleTo;
    // Both loops last 4 s. The first glass squashes to 95% height and recovers during seconds 0 to
    // 2, then rests; the second rests first and moves during seconds 2 to 4, so they take turns
    // without a shared timer.
    splashGlasses[0]->runAction(engine::repeatForever(
        engine::sequence(scaleTo(1.0f, 1.0f, 0.95f), scaleTo(1.0f, 1.0f), delayTime(2.0f))));
    splashGlasses[1]->runAction(engine::repeatForever(
        engine::sequence(delayTime(2.0f), scaleTo(1.0f, 1.0f, 0.95f), scaleTo(1.0f, 1.0f))));
}

void Splash::addMenuItem() {
    engine::SpritePtr play = pictureOrEmpty("play.png");
    play->setName("playSprite");
    play->setAnchorPoint({0.5f, 0.0f});
    play->setPosition(design(554, 343));
    play->setScale(baseScale);
    // Hidden until DelayTask shows it, 1.5 s into the intro.
    play->setVisible(false);
    addChild(play, 0);
    playSprite = play.get();

    engine::SpritePtr overlay = pictureOrEmpty("play1.png");
    overlay->setName("playOverlay");
    overlay->setAnchorPoint({0.5f, 0.0f});
    overlay->setPosition(87, 60);
    playSprite->addChild(overlay);
    playOverlay = overlay.get();
    // One wobble takes 1.2 s and ends at angle 0, where the next begins, so the loop has no jump.
    playOverlay->runAction(engine::repeatForever(
        engine::sequence(engine::rotateTo(0.3f, 6), engine::rotateTo(0.3f, 0), engine::rotateTo(0.3f, -9),
                         engine::rotateTo(0.3f, 0))));

    auto sound = menuItem(kSoundOn, "soundButton", [this](engine::Node* sender) { onSound(sender); });
    sound->setAnchorPoint({0.5f, 0.0f});
    sound->setPosition(design(95, 2));
    sound->setScale(baseScale, 0);  // flat until the intro unfolds it
    soundButton = sound.get();

    auto rate = menuItem("BT_Exit_Rateus.png", "rateButton", [this](engine::Node* sender) { onRateUs(sender); });
    rate->setPosition(design(512, 50));
    rate->setScale(baseScale);
    rateButton = rate.get();
    rateButton->runAction(engine::repeatForever(engine::sequence(engine::scaleTo(0.5f, 0.96f * baseScale),
                                                                 engine::scaleTo(0.2f, 0.9f * baseScale, baseScale))));

    auto info = menuItem("BT_info.png", "infoButton", [this](engine::Node* sender) { onSocial(sender); });
    info->setPosition(design(970, 708));
    info->setScale(baseScale);
    // Opacity does not pass to children: the item's pictures fade with it.
    info->setOpacity(0);
    info->getNormalImage()->setOpacity(0);
    info->getSelectedImage()->setOpacity(0);
    infoButton = info.get();

    auto menu = engine::Menu::create({sound, rate, info});
    menu->setName("titleMenu");
    menu->setPosition(0, 0);
    addChild(menu, 5);
    titleMenu = menu.get();

    // A plain sprite, not a menu item: its taps are found in onTouchesBegan by its bounding box.
    // Like the sound button it starts with no height and is unfolded by DelayTask.
    engine::SpritePtr moreApps = pictureOrEmpty("BT_Level_MoreApps.png");
    moreApps->setName("moreAppsSprite");
    moreApps->setAnchorPoint({0.5f, 0.0f});
    moreApps->setPosition(929 * scaleX, 2 * baseScale);
    moreApps->setScale(baseScale, 0);
    addChild(moreApps, 0);
    moreAppsSprite = moreApps.get();
}

// The listener serves play, more-apps and the new-game icon; the menu serves sound, rate and info.
// Switching just one would leave the other half live under a popup. Either pointer may still be
// null.
void Splash::TouchStatus(bool on) {
    if (touchListener) touchListener->setEnabled(on);
    if (titleMenu) titleMenu->setEnabled(on);
}

bool Splash::touchesOn() const { return titleMenu && titleMenu->isEnabled(); }

void Splash::DelaySound(int number) {
    if (number == 1) engine::audio().playEffect("popup_story_open.mp3");
}

void Splash::SoundChecking() { scene_helpers::applyStoredSoundSetting(soundButton, kSoundOn, kSoundOff); }

// Swells to 105% and returns to baseScale in 0.4 s. The end scale is absolute, so it suits only
// nodes that rest at baseScale.
void Splash::pulse(engine::Node* node) {
    node->runAction(engine::sequence(engine::scaleTo(0.2f, 1.05f * baseScale), engine::scaleTo(0.2f, baseScale)));
}

void Splash::onSound(engine::Node*) {
    pulse(soundButton);
    click();
    scene_helpers::toggleStoredSoundSetting(soundButton, kSoundOn, kSoundOff, scene_helpers::MusicOnSoundOn::restart);
}

void Splash::onRateUs(engine::Node*) {
    pulse(rateButton);
    click();
    AdmobHelper::showMoreApps(gameStoreLink);
}

// Input goes off before the popup opens and is not restored here: checkSchedule does that once
// RingIndex reports the popup closed.
void Splash::onSocial(engine::Node*) {
    pulse(infoButton);
    click();
    TouchStatus(false);
    RingAlertExtra::open(this, RingAlertExtra::socialPopup);
}

// Reacts to any key, since the code is ignored. TouchStatus does not switch the key listener, so
// the touchesOn test is what keeps a key from opening the quit popup over another one; quitAllowed
// holds it back until the intro is over.
void Splash::onKeyReleased(int) {
    if (!touchesOn() || !quitAllowed) return;
    click();
    AdmobHelper::isAvailAd();  // so that the host reports in time whether an interstitial is ready
    TouchStatus(false);
    RingAlertExtra::open(this, RingAlertExtra::quitPopup);
}

// Polls two signals. A closed popup is acknowledged by zeroing RingIndex, so touches are restored
// once per closing. While isWebPosterLoaded is 1, touches that a timer turned on are switched off
// again at the next check. A 2 that arrives during loading waits for introStarted, then becomes 3
// and touches come on.
void Splash::checkSchedule() {
    if (gameState.RingIndex == RingAlertExtra::popupClosed) {
        gameState.RingIndex = 0;
        TouchStatus(true);
    }
    if (gameState.isWebPosterLoaded == 1) {
        if (touchesOn()) TouchStatus(false);
    } else if (gameState.isWebPosterLoaded == 2 && introStarted) {
        gameState.isWebPosterLoaded = 3;
        if (!touchesOn()) TouchStatus(true);
    }
}

// Starts two independent timelines on the screen itself: the delay that ends loading and the sound
// cues. The delay cannot run on loadingLayer, because DelayTask removes that layer. Draw order 15
// covers the menu at 5 and the new-game frame at 14, but not the popups above 100.
void Splash::Generatebird() {
    auto layer = engine::Layer::create();
    layer->setName("loadingLayer");
    addChild(layer, loadingDrawOrder);
    loadingLayer = layer.get();

    engine::SpritePtr shade = pictureOrEmpty("loading_bg.png");
    shade->setPosition(design(512, 384));
    shade->setScale(scaleX, scaleY);
    loadingLayer->addChild(shade);

    engine::SpritePtr rays = pictureOrEmpty("loading_rays.png");
    rays->setPosition(design(512, 500));
    rays->setScale(baseScale);
    loadingLayer->addChild(rays);
    rays->runAction(engine::repeatForever(engine::rotateBy(5.0f, 360)));

    // Plays once, without looping. Loading ends by the timer below rather than by this animation,
    // so a skeleton that fails to load does not hold up the title.
    if (auto skeleton = engine::SkeletonAnimation::createWithJsonFile("food_loading_screen.json",
                                                                      "food_loading_screen.atlas", 1.0f)) {
        skeleton->setName("loadingSkeleton");
        skeleton->setPosition(design(512, -2));
        skeleton->setScale(baseScale);
        skeleton->setAnimation(0, "loading_ani", false);
        loadingLayer->addChild(skeleton);
        loadingSkeleton = skeleton.get();
    }

    runAction(engine::sequence(engine::delayTime(kLoadingSeconds), engine::callFunc([this] { DelayTask(1); })));

    std::vector<engine::ActionPtr> cues;
    float at = 0.0f;
    for (const SoundCue& cue : kLoadingSoundCues) {
        // The first cue is at 0.00, equal to the starting value of at, so it gets no delay and
        // plays at once. Cues with equal times would follow each other without a wait.
        if (cue.time > at) cues.push_back(engine::delayTime(cue.time - at));
        at = cue.time;
        const std::string effect = cue.effect;
        cues.push_back(engine::callFunc([effect] { engine::audio().playEffect(effect); }));
    }
    cues.push_back(engine::delayTime(kCueSequenceEnd - at));
    runAction(engine::sequence(cues));
}

// Offsets count from the end of loading at 11 s: the play button appears at 1.5 and spins until
// 2.5, sound and more-apps unfold from 2.0 to 2.5, info fades in from 2.0 to 3.0, and PlayEnable
// runs at 3.0. Other task numbers do nothing.
void Splash::DelayTask(int task) {
    if (task != 1) return;
    using engine::callFunc;
    using engine::delayTime;
    using engine::scaleTo;
    using engine::sequence;

    introStarted = true;
    // The skeleton is a child of this layer and goes with it, so both pointers are cleared
    // together.
    if (loadingLayer) {
        loadingLayer->removeFromParent();
        loadingLayer = nullptr;
        loadingSkeleton = nullptr;
    }

    titleSprite->runAction(engine::repeatForever(sequence(scaleTo(0.5f, baseScale, 0.98f * baseScale),
                                                          scaleTo(0.5f, 0.98f * baseScale, baseScale),
                                                          scaleTo(0.5f, baseScale))));
    // Runs beside the endless breathing above, since one changes position and the other scale. The
    // title falls to 500, rises to 540 and settles at 519, which reads as a bounce lasting 2.75 s.
    titleSprite->runAction(sequence(engine::show(), engine::moveTo(0.75f, design(590, 500)),
                                    engine::moveTo(1.0f, design(590, 540)), engine::moveTo(1.0f, design(590, 519))));

    const float bs = baseScale;
    engine::Sprite* play = playSprite;
    playSprite->runAction(sequence(
        delayTime(1.5f), engine::show(), callFunc([this] { DelaySound(1); }),
        engine::spawn(engine::rotateBy(1.0f, 360), scaleTo(1.0f, bs)), callFunc([play, bs] {
            play->runAction(engine::repeatForever(
                sequence(scaleTo(0.5f, bs, 0.9f * bs), scaleTo(0.2f, 0.9f * bs, bs), scaleTo(0.2f, bs))));
        })));

    soundButton->runAction(sequence(delayTime(2.0f), callFunc([this] { DelaySound(1); }), scaleTo(0.5f, bs)));
    // Touches come on as the more-apps picture finishes unfolding, 2.5 s into the intro.
    moreAppsSprite->runAction(sequence(delayTime(2.0f), scaleTo(0.5f, bs), callFunc([this] { TouchStatus(true); })));
    for (engine::Node* node : {static_cast<engine::Node*>(infoButton), static_cast<engine::Node*>(infoButton->getNormalImage()),
                               static_cast<engine::Node*>(infoButton->getSelectedImage())}) {
        node->runAction(sequence(delayTime(2.0f), engine::fadeTo(1.0f, 255)));
    }
    runAction(sequence(delayTime(3.0f), callFunc([this] { PlayEnable(); })));
}

// The last step of the intro. quitAllowed is not cleared again, so from here on the quit key
// depends on touchesOn alone.
void Splash::PlayEnable() {
    TouchStatus(true);
    quitAllowed = true;
}

// Only the first touch of a set is used. It is tested against play, more-apps and the new-game
// icon in turn, with no early return between them.
void Splash::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    const engine::Vec2 location = touches.front()->getLocation();
    engine::log("Began: X= %f  and  Y=%f", location.x, location.y);

    // The play box counts whether or not the play button is shown yet.
    if (playSprite->getBoundingBox().containsPoint(location)) {
        removeChildByTag(webPosterTag);
        engine::audio().playEffect("particle.mp3");
        // Switched off before the one-second wait below, so that a second tap does not queue
        // Next_Wait again.
        TouchStatus(false);
        if (auto hearts = engine::ParticleSystem::create("Pink_Hearts.plist")) {
            hearts->setPosition(85, 85);
            playSprite->addChild(hearts);
        }
        playSprite->runAction(engine::sequence(engine::scaleTo(0.2f, baseScale, 0.95f * baseScale),
                                               engine::scaleTo(0.2f, baseScale)));
        runAction(engine::sequence(engine::delayTime(1.0f), engine::callFunc([this] { Next_Wait(); })));
    }
    if (moreAppsSprite->getBoundingBox().containsPoint(location)) {
        pulse(moreAppsSprite);
        click();
        AdmobHelper::showMoreApps(developerStoreLink);
    }
    // The flag tells whether the title has come down into the design area: false at its starting
    // height of 996, true once it has dropped below 768.
    if (newGameDownload) newGameDownload->onTap(location, titleSprite->getPositionY() < 768 * scaleY);
}

void Splash::onTouchesMoved(const engine::Touches& touches) {
    if (touches.empty()) return;
    const engine::Vec2 location = touches.front()->getLocation();
    engine::log("Move: X= %f  and  Y=%f", location.x, location.y);
}

void Splash::onTouchesEnded(const engine::Touches&) {}

// 3 is the value at which checkSchedule leaves touches alone, so a poster still marked 1 or 2 has
// no say after play was tapped.
void Splash::Next_Wait() {
    gameState.isWebPosterLoaded = 3;
    ScreenManager::onLevelSelect();
}

void Splash::ForMoreAlert() {
    if (!AdmobHelper::isInternetConnected()) return;
    openHiddenMoreGames();
}

// Builds the frame with the icon behind it and the turning rays behind both, hides the whole
// group, and passes it to the download. Children follow the frame's visibility and scale, so only
// the frame is handled.
void Splash::requestNewGameIconWeb() {
    engine::SpritePtr frame = pictureOrEmpty("web_New_Game_Frame.png");
    frame->setName("newGameFrame");
    frame->setScale(baseScale);
    frame->setPosition(newGameIconPosition);
    addChild(frame, newGameDrawOrder);
    newGameFrame = frame.get();
    newGameFrame->runAction(engine::repeatForever(
        engine::sequence(engine::scaleTo(0.25f, 0.95f * baseScale), engine::scaleTo(0.25f, baseScale))));

    // Unscaled size, because the icon and rays are placed in the frame's own coordinates and
    // inherit its scale.
    const engine::Size frameSize = newGameFrame->getContentSize();
    engine::SpritePtr icon = pictureOrEmpty("web_new_game_icon.png");
    icon->setName("newGameIcon");
    icon->setPosition(frameSize.width / 2, frameSize.height / 2 + 1);
    icon->setScale(275.0f / 255.0f);
    newGameFrame->addChild(icon, -1);
    newGameIcon = icon.get();

    engine::SpritePtr rays = pictureOrEmpty("web_rays.png");
    rays->setPosition(frameSize.width / 2, frameSize.height / 2);
    newGameFrame->addChild(rays, -2);
    rays->runAction(engine::repeatForever(engine::rotateBy(4.0f, 360)));

    newGameFrame->setVisible(false);
    // Takes a weak reference to the screen, so the download does not keep it alive. The frame and
    // icon are plain pointers that are valid only while the screen holds them.
    newGameDownload = std::make_unique<NewGameIconDownload>(weak(), newGameFrame, newGameIcon);
    newGameDownload->start();
}

// Online: AlertIndex = posterFromServer (201) and the web poster at webPosterDrawOrder with
// webPosterTag.
void Splash::openWebPoster() { RingAlert::open(this, RingAlert::posterFromServer); }

// Online: the more-games popup at moreGamesDrawOrder with moreGamesTag, out of sight at
// (50000, 6000) and scale 0 while it downloads.
void Splash::openHiddenMoreGames() {
    TouchStatus(false);
    // Set before create(), which takes no argument for the kind of popup.
    gameState.AlertIndex_MoreGame = RingAlert_MoreGame::moreGamesGrid;
    if (std::shared_ptr<RingAlert_MoreGame> popup = RingAlert_MoreGame::create()) {
        addChild(popup, moreGamesDrawOrder, moreGamesTag);
        popup->setPosition(50000, 6000);
        popup->setScale(0);
    }
}
