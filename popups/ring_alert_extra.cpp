/*
 * Runs several small popups from one class, chosen by the number in gameState.AlertIndexEx. open
 * writes that number, init copies it into builtMode_, dims the screen and calls the builder for
 * the mode, and onTouchesBegan later routes touches by the same copy. The modes with a panel share
 * alertPanel, and their buttons are plain sprites hit-tested in the panel's own space. Closing
 * writes RingIndex = popupClosed for the rest of the game to see and then removes the popup, at
 * once or at the end of an animation.
 */
#include "popups/ring_alert_extra.h"

#include <cstdio>
#include <string>

#include "app/admob_helper.h"
#include "app/dish_table.h"
#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/screen_manager.h"
#include "app/shell_links.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/system_services.h"

namespace {

constexpr const char* kClick = "playSound.mp3";
constexpr const char* kSubscribeQuery = "?sub_confirmation=1";

// A missing packaged picture leaves an empty sprite in its place, so the popup still opens
// and closes as its mode says.
using scene_helpers::pictureOrEmpty;

// Position is in the panel's own points, so the button scales and moves with it. The returned
// pointer does not own the sprite; the panel does, and it stays valid while the panel keeps the
// child.
engine::Sprite* addButton(engine::Node* panel, const char* picture, const char* name, engine::Vec2 position) {
    engine::SpritePtr button = pictureOrEmpty(picture);
    button->setName(name);
    button->setPosition(position);
    panel->addChild(button);
    return button.get();
}

// Accepts a null button, so a button that was not built simply never counts as hit. The point must
// already be in the panel's space, where its children's bounding boxes are expressed.
bool hit(const engine::Sprite* button, engine::Vec2 panelPoint) {
    return button && button->getBoundingBox().containsPoint(panelPoint);
}

void click() { engine::audio().playEffect(kClick); }

// The note picture of a dish step: the dish's family, numbered by the step.
// The recipe note of the step: its dish's note pictures (the egg muffin's for no dish).
std::string notePicture(int food, int step) {
    const Dish* dish = dishByIndex(food);
    // The last entry of the dish table serves as the fallback, so the table must not be empty.
    return (dish ? *dish : dishes().back()).notePicture(step);
}

}  // namespace

std::shared_ptr<RingAlertExtra> RingAlertExtra::create() { return engine::makeNode<RingAlertExtra>(); }

// Added to the same parent, the quit and loading popups lie just under a RingAlert poster, which
// uses 102, and the social popup lies above it. The note and the video offer take the default of
// 55.
int RingAlertExtra::drawOrderFor(int mode) {
    switch (mode) {
        case socialPopup: return 105;
        case quitPopup:
        case loadingPopup: return 101;
        default: return 55;
    }
}

// Two modes get a tag of their own by which a parent can look them up; the rest can be found
// through openOn.
int RingAlertExtra::tagFor(int mode) {
    if (mode == videoOfferPopup) return videoOfferTag;
    if (mode == loadingPopup) return loadingTag;
    return engine::kNoTag;
}

RingAlertExtra* RingAlertExtra::open(engine::Node* parent, int mode) {
    if (!parent) return nullptr;
    // Must precede create: init reads the mode from here and builds everything at once.
    gameState.AlertIndexEx = mode;
    std::shared_ptr<RingAlertExtra> popup = create();
    if (!popup) return nullptr;
    parent->addChild(popup, drawOrderFor(mode), tagFor(mode));
    return popup.get();
}

// Looks through direct children and returns the first match; mode 0 accepts a popup of any mode.
// It compares builtMode_ because AlertIndexEx is shared and may already be 0 or belong to a newer
// popup.
RingAlertExtra* RingAlertExtra::openOn(const engine::Node* parent, int mode) {
    if (!parent) return nullptr;
    for (const engine::NodePtr& child : parent->getChildren()) {
        auto* popup = dynamic_cast<RingAlertExtra*>(child.get());
        if (popup && (mode == 0 || popup->builtMode_ == mode)) return popup;
    }
    return nullptr;
}

RingAlertExtra::~RingAlertExtra() = default;

bool RingAlertExtra::init() {
    setName("RingAlertExtra");
    visibleSize = engine::director().getVisibleSize();
    visibleOrigin = engine::director().getVisibleOrigin();

    touchListener = engine::TouchAllAtOnceListener::create();
    touchListener->onTouchesBegan = [this](const engine::Touches& touches) { onTouchesBegan(touches); };
    touchListener->onTouchesMoved = [this](const engine::Touches& touches) { onTouchesMoved(touches); };
    touchListener->onTouchesEnded = [this](const engine::Touches& touches) { onTouchesEnded(touches); };
    engine::director().eventDispatcher().addListener(touchListener, this);

    // The builders below place and scale everything through these values, so this has to be set
    // before the switch.
    static_cast<DesignSpace&>(*this) = DesignSpace(visibleSize);

    const int mode = gameState.AlertIndexEx;
    builtMode_ = mode;
    if (mode <= loadingPopup) {
        engine::SpritePtr dim = pictureOrEmpty("black_screen.png");
        dim->setName("dimSprite");
        dim->setPosition(design(512, 384));
        dim->setScale(scaleX, scaleY);
        dim->setOpacity(180);
        // Added before the panel, at the same order, so the panel is drawn over it.
        addChild(dim);
        dimSprite = dim.get();
    }
    switch (mode) {
        case socialPopup: buildSocial(); break;
        case recipeNotePopup: buildRecipeNote(); break;
        case quitPopup: buildQuit(); break;
        case videoOfferPopup: buildVideoOffer(); break;
        case loadingPopup: buildLoading(); break;
        default: break;
    }
    // Comes after the builder because it needs alertPanel and titleVariant, which buildQuit sets.
    // In the other modes it returns at once.
    addMenuItem();
    return true;
}

// --- social links (3) -------------------------------------------------------------------------

void RingAlertExtra::buildSocial() {
    engine::audio().playEffect("popup_open.mp3");
    engine::SpritePtr panel = pictureOrEmpty("social_media_alert.png");
    panel->setName("alertPanel");
    panel->setPosition(design(512, 384));
    // Starts at nothing and pops open through the sequence at the end of this builder.
    panel->setScale(0);
    addChild(panel);
    alertPanel = panel.get();

    socialButtons[0] = addButton(alertPanel, "BT_facebook.png", "socialButtons0", {87, 125});
    socialButtons[1] = addButton(alertPanel, "BT_twitter.png", "socialButtons1", {197, 125});
    socialButtons[2] = addButton(alertPanel, "BT_youtube.png", "socialButtons2", {307, 125});
    socialButtons[3] = addButton(alertPanel, "privacy.png", "socialButtons3", {197, 40});

    engine::SpritePtr blink = pictureOrEmpty("privacy1.png");
    blink->setName("privacyBlink");
    const engine::Size privacySize = socialButtons[3]->getContentSize();
    blink->setPosition(privacySize.width / 2, privacySize.height / 2);
    blink->setVisible(false);
    socialButtons[3]->addChild(blink);
    // Runs on the blinking picture, not on the panel: an endless action on the panel would keep
    // touchSocial's running-action test true and block every tap. One cycle lasts 0.4 s.
    blink->runAction(engine::repeatForever(engine::sequence(engine::delayTime(0.2f), engine::show(),
                                                            engine::delayTime(0.2f), engine::hide())));

    socialCloseButton = addButton(alertPanel, "web_close.png", "socialCloseButton", {380, 280});

    // Opens in 1.3 s (0.2 + 0.5 + 0.3 + 0.3), and touchSocial ignores taps for that long.
    alertPanel->runAction(engine::sequence(engine::delayTime(0.2f),
                                           engine::scaleTo(0.5f, baseScale, 0.95f * baseScale),
                                           engine::scaleTo(0.3f, 0.95f * baseScale, baseScale),
                                           engine::scaleTo(0.3f, baseScale)));
}

void RingAlertExtra::touchSocial(engine::Vec2 point) {
    if (alertPanel->getNumberOfRunningActions() > 0) return;  // still popping in, or closing
    if (hit(socialCloseButton, point) && socialCloseButton->isVisible()) {
        click();
        // Only this popup's listener is switched off, and it stays off, as the sequence below ends
        // in removal.
        touchListener->setEnabled(false);
        // The panel wobbles and is then hidden, so the fade after hide is not seen and acts as a
        // 0.5 s wait. The removal comes 1.9 s after the tap.
        alertPanel->runAction(engine::sequence(engine::delayTime(0.4f),
                                               engine::scaleTo(0.5f, 0.95f * baseScale, baseScale),
                                               engine::scaleTo(0.5f, baseScale, 0.95f * baseScale), engine::hide(),
                                               engine::fadeTo(0.5f, 0),
                                               engine::callFunc([this] { closeRingAlertDelay(1); })));
        socialCloseButton->runAction(engine::sequence(engine::scaleTo(0.2f, 0.92f), engine::scaleTo(0.2f, 1.0f)));
        return;
    }
    for (int index = 0; index < 4; ++index) {
        engine::Sprite* button = socialButtons[static_cast<std::size_t>(index)];
        if (!hit(button, point)) continue;
        click();
        // Blocks further taps while the button bounces, so one tap opens one page. The link opens
        // after 0.5 s and touches return 0.25 s later; the popup stays open.
        TouchStatus(false);
        button->runAction(engine::sequence(engine::scaleTo(0.2f, 0.9f), engine::scaleTo(0.2f, 1.0f),
                                           engine::delayTime(0.1f),
                                           engine::callFunc([this, index] { closeRingAlertDelay(8 + index); }),
                                           engine::delayTime(0.25f), engine::callFunc([this] { TouchStatus(true); })));
        return;
    }
}

// --- recipe note (31) ---------------------------------------------------------------------------

void RingAlertExtra::buildRecipeNote() {
    engine::SpritePtr panel = pictureOrEmpty("note_alert.png");
    panel->setName("alertPanel");
    // Waits above the visible design area and slides down. This popup has no buttons and closes by
    // its own sequence.
    panel->setPosition(design(512, 1000));
    panel->setScale(baseScale);
    addChild(panel);
    alertPanel = panel.get();

    // Dish and step are read once, while building; later changes to them do not alter a note that
    // is already up.
    engine::SpritePtr note = pictureOrEmpty(notePicture(gameState.FoodIndex, gameState.LevelNumber));
    note->setName("noteSprite");
    const engine::Size panelSize = alertPanel->getContentSize();
    note->setPosition(panelSize.width / 2, panelSize.height / 2);
    alertPanel->addChild(note);

    // Exactly 5.0 s from the first step to the close.
    alertPanel->runAction(engine::sequence(
        engine::callFunc([this] { DelaySound(1); }), engine::moveTo(1.0f, design(512, 374)),
        engine::moveTo(0.5f, design(512, 384)), engine::moveTo(0.5f, design(512, 374)),
        engine::moveTo(0.5f, design(512, 384)), engine::delayTime(2.0f), engine::callFunc([this] { DelaySound(1); }),
        engine::moveTo(0.5f, design(512, 1000)), engine::callFunc([this] { closeRingAlertDelay(1); })));
}

// --- quit (51) ----------------------------------------------------------------------------------

void RingAlertExtra::buildQuit() {
    engine::log("ex-init1");
    // Decided once and kept, because the panel picture, the set of buttons and the effect of
    // leaving must all agree.
    titleVariant = gameState.indexScene == 0;
    engine::SpritePtr panel = pictureOrEmpty(titleVariant ? "Alert_Exit2.png" : "Alert_Exit.png");
    panel->setName("alertPanel");
    panel->setPosition(design(512, 384));
    panel->setScale(baseScale);
    addChild(panel);
    alertPanel = panel.get();
    engine::log("ex-init2");
    // addMenuItem (called at the end of init) adds the buttons before this first steps.
    alertPanel->runAction(engine::sequence(engine::scaleTo(0.2f, 1.1f * baseScale), engine::scaleTo(0.2f, baseScale)));
}

// Both variants have a close and a leave button, but at different places. The rate button exists
// outside the title variant only, which is why touchQuit checks the variant before testing it.
void RingAlertExtra::addMenuItem() {
    if (builtMode_ != quitPopup || !alertPanel) return;
    if (titleVariant) {
        quitLeaveButton = addButton(alertPanel, "BT_Yes.png", "quitLeaveButton", {117, 65});
        quitCloseButton = addButton(alertPanel, "BT_No.png", "quitCloseButton", {277, 65});
    } else {
        quitCloseButton = addButton(alertPanel, "BT_Exit_Close.png", "quitCloseButton", {379, 282});
        quitLeaveButton = addButton(alertPanel, "BT_Exit_No_now.png", "quitLeaveButton", {117, 73});
        quitRateButton = addButton(alertPanel, "BT_Exit_Rateus.png", "quitRateButton", {277, 73});
    }
}

void RingAlertExtra::quitClose() {
    click();
    gameState.AlertIndexEx = 0;
    // Further taps are ignored during the 0.25 s before removal, so a second one cannot start
    // another answer.
    answering_ = false;
    runAction(engine::sequence(engine::delayTime(0.25f), engine::callFunc([this] { someDelayToSet(); })));
}

void RingAlertExtra::touchQuit(engine::Vec2 point) {
    if (hit(quitCloseButton, point)) {
        quitClose();
        return;
    }
    if (hit(quitLeaveButton, point)) {
        gameState.AlertIndexEx = 0;
        answering_ = false;
        // Stopping comes before the click; the other way round, the click would be cut off too.
        engine::audio().stopAllEffects();
        click();
        if (titleVariant) {
            // With an advertisement ready, ending is left to the host; otherwise the application
            // ends right here.
            if (gameState.isAvail) {
                // The host shows the interstitial and closes the application afterwards. A host
                // that never does would leave the title frozen: after a while the popup goes
                // and the title answers again.
                gameState.isAvail = false;
                AdmobHelper::setValueForCheckScreen("closeApp");
                AdmobHelper::loadAdmob();
                // Runs on the popup itself, so the popup has to stay in place for the wait to
                // finish. Taps are ignored meanwhile because answering_ is already false.
                runAction(engine::sequence(engine::delayTime(kHostCloseSeconds), engine::callFunc([this] {
                    engine::log("Quit: the host did not close the application; the title answers again");
                    someDelayToSet();
                })));
            } else {
                engine::systemServices().endGame();
            }
            return;
        }
        // Moves the popup far off screen so it vanishes at once, while its own 0.25 s timer can
        // still run and clean up.
        setPosition(50000, 50000);
        runAction(engine::sequence(engine::delayTime(0.25f), engine::callFunc([this] { someDelayToSet(); })));
        ScreenManager::onLevelSelect();
        return;
    }
    // Leaves answering_ as it is, so the popup stays open and can still be closed or left after
    // the rating page was requested.
    if (!titleVariant && hit(quitRateButton, point)) {
        click();
        AdmobHelper::showMoreApps(gameStoreLink);
    }
}

// --- video offer (61) ---------------------------------------------------------------------------

void RingAlertExtra::buildVideoOffer() {
    // Opens at full size with no animation, so its two buttons answer from the start.
    engine::SpritePtr panel = pictureOrEmpty("Alert_video_ad.png");
    panel->setName("alertPanel");
    panel->setPosition(design(512, 384));
    panel->setScale(baseScale);
    addChild(panel);
    alertPanel = panel.get();
    videoButton = addButton(alertPanel, "BT_video_ad.png", "videoButton", {197, 75});
    videoCloseButton = addButton(alertPanel, "web_close.png", "videoCloseButton", {380, 280});
}

void RingAlertExtra::touchVideoOffer(engine::Vec2 point) {
    if (hit(videoButton, point)) {
        click();
        // The popup stays up after this request; the close button is what removes it here.
        AdmobHelper::loadAdcolony_Reward();
    } else if (hit(videoCloseButton, point)) {
        click();
        gameState.RingIndex = popupClosed;
        // Removal happens inside this popup's own touch handling, so a reference is held to keep
        // the object alive until the function returns.
        std::shared_ptr<engine::Node> keep = self();
        removeFromParent();
    }
}

// --- shared -------------------------------------------------------------------------------------

void RingAlertExtra::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty() || !alertPanel) return;
    // The conversion undoes the panel's position and scale. With the panel at scale 0.5, a touch
    // 100 points right of its left edge becomes x = 200, which matches the fixed button positions.
    const engine::Vec2 point = alertPanel->convertToNodeSpace(touches.front()->getLocation());
    if (!answering_) return;  // a quit popup that already answered
    switch (builtMode_) {
        case socialPopup: touchSocial(point); break;
        case quitPopup: touchQuit(point); break;
        case videoOfferPopup: touchVideoOffer(point); break;
        default: break;  // the note and the loading popup
    }
}

void RingAlertExtra::onTouchesMoved(const engine::Touches&) {}

void RingAlertExtra::onTouchesEnded(const engine::Touches&) {}

// Code 1 ends the popup, 8 to 11 open a page and leave it up, and any other code does nothing. The
// last four follow the order of socialButtons.
void RingAlertExtra::closeRingAlertDelay(int code) {
    switch (code) {
        case 1: {
            gameState.RingIndex = popupClosed;
            std::shared_ptr<engine::Node> keep = self();  // removal may let go of the last owner
            removeFromParent();
            break;
        }
        case 8: engine::systemServices().openUrl(facebookPageLink); break;
        case 9: engine::systemServices().openUrl(twitterPageLink); break;
        case 10: engine::systemServices().openUrl(std::string(youtubeChannelLink) + kSubscribeQuery); break;
        case 11: engine::systemServices().openUrl(privacyPolicyLink); break;
        default: break;
    }
}

// Ends the quit popup. Unlike code 1 above it also clears AlertIndexEx, and both values are
// written before removal so that they are already set when the popup leaves its parent.
void RingAlertExtra::someDelayToSet() {
    gameState.RingIndex = popupClosed;
    gameState.AlertIndexEx = 0;
    std::shared_ptr<engine::Node> keep = self();
    removeFromParent();
}

// Switches the whole listener and can be undone, whereas answering_ is set to false by a quit
// answer and not set back in these functions.
void RingAlertExtra::TouchStatus(bool enabled) { touchListener->setEnabled(enabled); }

void RingAlertExtra::DelaySound(int number) {
    // The recipe note calls this with 1 twice, as it starts down and as it starts back up; other
    // numbers are silent.
    if (number == 1) engine::audio().playEffect("pop_up_close.mp3");
}
