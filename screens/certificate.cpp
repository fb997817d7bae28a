/*
 * Builds the photo layer that PhotoScreen's subclasses share, and the Certificate screen on top of
 * it. Set-up runs in a fixed order: buildPhoto() first, since it computes the scales, then the
 * title, the controls and the timers. A button press plays a sound and a short pulse, and the
 * pulse's last step does the work. Home, share, save and the cached poster switch touches off, so
 * each path that stays on the screen has to switch them on again. Saving renders into the photo
 * file, then asks the host for the gallery copy through two short timers.
 */
#include "screens/certificate.h"

#include <string>

#include "app/admob_helper.h"
#include "app/dish_table.h"
#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/screen_manager.h"
#include "app/store_links.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "popups/ring_alert.h"
#include "popups/ring_alert_extra.h"
#include "screens/my_ads.h"

namespace {

constexpr const char* kClick = "playSound.mp3";

using scene_helpers::pictureOrEmpty;

using scene_helpers::menuItem;

void logTouch(const char* what, const engine::Touches& touches) {
    // front() on an empty list is undefined, so an empty event is dropped; otherwise the first
    // touch alone is logged.
    if (touches.empty()) return;
    const engine::Vec2 location = touches.front()->getLocation();
    engine::log("%s: X= %f  and  Y=%f", what, location.x, location.y);
}

}  // namespace

// --- PhotoScreen ------------------------------------------------------------------------------

PhotoScreen::~PhotoScreen() = default;

// Must run before buildControls() and before a subclass places anything, because design(), scaleX
// and baseScale depend on the DesignSpace set here.
void PhotoScreen::buildPhoto(const char* screenName, int backgroundZ, int frameZ) {
    setName(screenName);
    AdmobHelper::hideAd();
    gameState.AdManage = true;
    if (auto ads = MyAds::create()) addChild(ads, MyAds::drawOrder, MyAds::bannerTag);

    visibleSize = engine::director().getVisibleSize();
    visibleOrigin = engine::director().getVisibleOrigin();
    // Replaces only the DesignSpace part of this object, with one computed for the current visible
    // size.
    static_cast<DesignSpace&>(*this) = DesignSpace(visibleSize);

    engine::SpritePtr back = pictureOrEmpty("main_bg.png");
    back->setName("background");
    back->setPosition(design(512, 384));
    back->setScale(scaleX, scaleY);
    addChild(back, backgroundZ);
    background = back.get();

    engine::SpritePtr frame = pictureOrEmpty("whiteFrame.png");
    frame->setName("photoFrame");
    frame->setPosition(design(512, 384));
    // Starts at nothing so that the action at the end can grow it into view.
    frame->setScale(0, 0);
    addChild(frame, frameZ);
    photoFrame = frame.get();

    // The sprite first takes the frame's own picture, because showPhoto() uses the resulting
    // content size as the rectangle to fill.
    engine::SpritePtr photo = pictureOrEmpty("whiteFrame.png");
    photo->setName("photoSprite");
    // These are coordinates inside the frame, so design() is not applied: the frame's scale
    // already reaches its children, and scaling here would count twice.
    photo->setPosition(512, 384);
    photoFrame->addChild(photo, -1);
    photoSprite = photo.get();
    showPhoto();

    // Both actions run together for half a second. A full 360-degree turn ends at the starting
    // angle, so the frame comes to rest upright.
    photoFrame->runAction(
        engine::spawn(engine::rotateBy(0.5f, 360), engine::scaleTo(0.5f, 0.95f * scaleX, 0.95f * scaleY)));
}

// The photo is read fresh every time (never through the texture cache, which could hold an
// older photo of the same name; from memory when the folder refused this play's) and shown
// whole, stretched over the rectangle the frame picture covers, whatever the photo's size. A
// photo that cannot be read leaves the frame empty.
void PhotoScreen::showPhoto() {
    // Taken before the texture changes, while the size is still that of the frame picture.
    const engine::Size frameRect = photoSprite->getContentSize();
    const engine::TexturePtr photo = engine::loadTextureUncached(engine::files().writablePath() + kPhotoFile);
    if (!photo || photo->width() <= 0 || photo->height() <= 0) {
        photoSprite->setTexture(engine::TexturePtr());
        return;
    }
    photoSprite->setTexture(photo);
    // Each axis is scaled separately, so proportions may change: an 800 x 600 rectangle and a 1600
    // x 900 photo give 0.5 and about 0.67. The check above rules out division by zero.
    photoSprite->setScale(frameRect.width / static_cast<float>(photo->width()),
                          frameRect.height / static_cast<float>(photo->height()));
}

bool PhotoScreen::photoFileIsThisPlays() const {
    if (!engine::files().foreignOnDisk(engine::files().writablePath() + kPhotoFile)) return true;
    engine::log("%s: the photo could not be kept; the host is not handed an older one", getName().c_str());
    return false;
}

void PhotoScreen::buildControls() {
    touchListener = engine::TouchAllAtOnceListener::create();
    touchListener->onTouchesBegan = [this](const engine::Touches& touches) { onTouchesBegan(touches); };
    touchListener->onTouchesMoved = [this](const engine::Touches& touches) { onTouchesMoved(touches); };
    touchListener->onTouchesEnded = [this](const engine::Touches& touches) { onTouchesEnded(touches); };
    engine::director().eventDispatcher().addListener(touchListener, this);

    // The lambdas call the pure virtual handlers, so this one menu serves each subclass with its
    // own actions.
    auto home = menuItem("BT_Menu.png", "homeButton", [this](engine::Node* sender) { onHome(sender); });
    auto moreGames =
        menuItem("BT_Level_MoreApps.png", "moreGamesButton", [this](engine::Node* sender) { onMoreGame(sender); });
    auto share = menuItem("BT_Share.png", "shareButton", [this](engine::Node* sender) { onShare(sender); });
    auto save = menuItem("BT_Save.png", "saveButton", [this](engine::Node* sender) { onSavePhoto(sender); });
    home->setPosition(design(322, 55));
    moreGames->setPosition(design(452, 55));
    share->setPosition(design(572, 55));
    save->setPosition(design(702, 55));
    // baseScale is also the size pulse() returns a button to; a different scale here would make
    // the button jump after its first press.
    for (const auto& item : {home, moreGames, share, save}) item->setScale(baseScale);

    auto menu = engine::Menu::create({home, share, moreGames, save});
    menu->setName("menuBar");
    menu->setPosition(0, 0);
    addChild(menu, 15);
    menuBar = menu.get();
    // Plain pointers, not owners: the menu and its items are held by the node tree, so these are
    // good only while they stay in it.
    homeButton = home.get();
    moreGamesButton = moreGames.get();
    shareButton = share.get();
    saveButton = save.get();
}

void PhotoScreen::onTouchesBegan(const engine::Touches& touches) { logTouch("Began", touches); }
void PhotoScreen::onTouchesMoved(const engine::Touches& touches) { logTouch("Move", touches); }
void PhotoScreen::onTouchesEnded(const engine::Touches& touches) { logTouch("Ended", touches); }

void PhotoScreen::TouchStatus(bool on) {
    // The null checks allow a call before buildControls() has run. The listener only logs; it is
    // the menu that stops presses.
    if (touchListener) touchListener->setEnabled(on);
    if (menuBar) menuBar->setEnabled(on);
}

void PhotoScreen::checkSchedule() {
    // RingIndex works as a message here: the closed value is reset to 0 so that it is handled
    // once, and touches come back. This undoes the TouchStatus(false) of openCachedPoster().
    if (gameState.RingIndex == RingAlertExtra::popupClosed) {
        gameState.RingIndex = 0;
        TouchStatus(true);
    }
}

void PhotoScreen::pulse(engine::Node* button, std::function<void()> then) {
    engine::ActionPtr squeeze = engine::sequence(engine::scaleTo(0.2f, 0.9f * baseScale), engine::scaleTo(0.2f, baseScale));
    // The callback is appended to the button's own action, so it runs about 0.4 s after the press,
    // once both 0.2 s steps are done. An empty function is left out, as calling it would throw.
    if (then) squeeze = engine::sequence(squeeze, engine::callFunc(std::move(then)));
    button->runAction(squeeze);
}

// The slot read back from the store is kept to the five poster slots.
bool PhotoScreen::cachedPosterKept() const { return RingAlert::lastPosterCached(); }

// The cached poster: TouchStatus(false), AlertIndex = posterFromCache (202) and the web poster
// at webPosterDrawOrder with webPosterTag.
void PhotoScreen::openCachedPoster() {
    // Touches stay off until checkSchedule() sees that the popup has closed, so a screen that
    // opens the poster must have that check scheduled.
    TouchStatus(false);
    RingAlert::open(this, RingAlert::posterFromCache);
}

void PhotoScreen::openDeveloperPage() {
    // Without a connection the press has no further effect.
    if (!AdmobHelper::isInternetConnected()) return;
    AdmobHelper::showMoreApps(developerStoreLink);
}

// --- Certificate ------------------------------------------------------------------------------

std::shared_ptr<engine::Scene> Certificate::createScene() { return scene_helpers::sceneOf<Certificate>("Certificate"); }

std::shared_ptr<Certificate> Certificate::create() { return engine::makeNode<Certificate>(); }

Certificate::~Certificate() = default;

bool Certificate::dishGetsTitle(int foodIndex) {
    const Dish* dish = dishByIndex(foodIndex);
    // An index without a dish gives false, so after a true result the caller may use dishByIndex()
    // for the same index without a null check.
    return dish && dish->photoTitle;
}

bool Certificate::init() {
    buildPhoto("Certificate", -1, 12);
    if (dishGetsTitle(gameState.FoodIndex)) {
        engine::SpritePtr title = pictureOrEmpty("title.png");
        title->setName("titleSprite");
        title->setPosition(design(512, dishByIndex(gameState.FoodIndex)->photoTitleY));
        title->setScale(0.75f * baseScale);
        // Invisible until the action below shows it at 0.5 s, the moment the frame's spin ends.
        // Its z of 21 puts it above the frame (12) and the menu (15).
        title->setOpacity(0);
        addChild(title, 21);
        titleSprite = title.get();
        engine::Sprite* shown = titleSprite;
        titleSprite->runAction(
            engine::sequence(engine::delayTime(0.5f), engine::callFunc([shown] { shown->setOpacity(255); })));
    }
    buildControls();
    // Needed for the poster that callAds() may open a second later: without it, touches would stay
    // off after the poster closes.
    schedule([this](float) { checkSchedule(); }, "checkSchedule");
    scheduleOnce([this](float) { callAds(); }, 1.0f, "callAds");
    return true;
}

void Certificate::onHome(engine::Node*) {
    // Blocks a second press during the pulse. DelayTask(0) moves to level select and does not
    // switch touches on again.
    TouchStatus(false);
    engine::audio().stopAllEffects();
    engine::audio().playEffect(kClick);
    pulse(homeButton, [this] { DelayTask(0); });
}

// Touches are left on here, unlike in the other handlers, because DelayTask(2) does not restore
// them.
void Certificate::onMoreGame(engine::Node*) {
    engine::audio().stopAllEffects();
    engine::audio().playEffect(kClick);
    pulse(moreGamesButton, [this] { DelayTask(2); });
}

void Certificate::onShare(engine::Node*) {
    TouchStatus(false);
    engine::audio().stopAllEffects();
    engine::audio().playEffect(kClick);
    pulse(shareButton, [this] { DelayTask(1); });
}

void Certificate::onSavePhoto(engine::Node*) {
    // Touches stay off through the rendering and return in WaitToSaveFile().
    TouchStatus(false);
    engine::audio().stopAllEffects();
    engine::audio().playEffect("camera.mp3");
    pulse(saveButton, [this] { GenerateImage(); });
}

void Certificate::DelayTask(int task) {
    switch (task) {
        case 0: ScreenManager::onLevelSelect(); break;
        case 1:
            if (photoFileIsThisPlays()) AdmobHelper::ShareImageJNI();
            // Runs whether or not the photo was handed over; a refused share must not leave the
            // menu dead.
            TouchStatus(true);
            break;
        case 2: openDeveloperPage(); break;
        default: break;
    }
}

// Draws a composed picture off screen and writes it over the photo file. WaitToSaveFile() and then
// WaitToSaveFile2() finish the job and rely on photoSaved.
void Certificate::GenerateImage() {
    engine::Sprite* savedTitle = nullptr;
    if (dishGetsTitle(gameState.FoodIndex)) {
        // A second title made for the saved picture, with its own height and scale, so that
        // titleSprite on screen is not moved.
        engine::SpritePtr title = pictureOrEmpty("title.png");
        title->setPosition(design(512, 660));
        title->setScale(0.5f * scaleX, 0.5f * scaleY);
        addChild(title, 21);
        savedTitle = title.get();
    }
    menuBar->setVisible(false);

    // The picture of the visible size: background, framed photo and title, no buttons.
    const int width = engine::clampedInt(visibleSize.width);
    const int height = engine::clampedInt(visibleSize.height);
    // Cleared first, so that a canvas that cannot be created counts as a failed save and an
    // earlier success is not carried over.
    photoSaved = false;
    if (engine::RenderTexturePtr canvas = engine::RenderTexture::create(width, height)) {
        canvas->begin();
        // The calls go from back to front: the background must come first or it would cover the
        // photo, and the title last. The photo comes with the frame as its child.
        canvas->drawNode(background);
        canvas->drawNode(photoFrame);
        if (savedTitle) canvas->drawNode(savedTitle);
        canvas->end();
        // This replaces the file that showPhoto() read, but the screen does not load it again. A
        // second save therefore draws the original photo once more, not a frame within a frame.
        photoSaved = canvas->saveToFile(kPhotoFile, engine::ImageFormat::Jpeg);
    }
    if (!photoSaved) engine::log("Certificate: the photo was not saved");

    menuBar->setVisible(true);
    scheduleOnce([this](float) { WaitToSaveFile(); }, 0.01f, "WaitToSaveFile");
    // Hidden once drawn, so that the screen shows titleSprite alone.
    if (savedTitle) savedTitle->setVisible(false);
}

void Certificate::WaitToSaveFile() {
    // The host is asked in a later step, nominally 0.03 s after rendering (0.01 + 0.02). Touches
    // return now, whether or not the save succeeded.
    scheduleOnce([this](float) { WaitToSaveFile2(); }, 0.02f, "WaitToSaveFile2");
    TouchStatus(true);
}

void Certificate::WaitToSaveFile2() {
    // The host saves whatever file lies there: after a failed save, an older photo or none.
    if (!photoSaved) {
        engine::log("Certificate: the gallery is not asked to save a photo that was not saved");
        return;
    }
    AdmobHelper::SaveImageAndroidJNI();
}

void Certificate::callAds() {
    // Without a kept poster nothing opens and touches stay as they are, so the screen does not
    // wait for a popup that never comes.
    if (!cachedPosterKept()) return;
    openCachedPoster();
}
