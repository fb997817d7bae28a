/*
 * Puts a poster picture over a dimmed screen, either fetched from a web service or read from a
 * kept file. open writes gameState.AlertIndex, and init copies it into mode_ and picks the branch.
 * In the server branch, control passes from the list answer through the written document to a
 * decision: show the slot's kept file, or download the picture, show it and save it. The cache
 * branch goes straight from the file to showPoster. AlertIndex also tells late answers whether a
 * server poster is still wanted, and the key-value store carries slots, links and cached flags
 * from one visit to the next.
 */
#include "popups/ring_alert.h"

#include <cstdint>
#include <vector>

#include "app/admob_helper.h"
#include "app/game_state.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "popups/ring_alert_extra.h"
#include "popups/web_document_readers.h"
#include "popups/web_documents.h"

namespace {

constexpr const char* kListPath = "/webservice/api/banner/24";
constexpr const char* kListTag = "GET test1";
constexpr const char* kDocumentFile = "bannerFile.json";
constexpr const char* kClick = "playSound.mp3";
constexpr std::uint8_t kDimOpacity = 145;

// The save in generatePosterImage and both loads build the name here, so a slot's picture is found
// again under the name it was written to: slot 3 gives "webPoster3.png".
std::string posterFile(int slot) { return "webPoster" + std::to_string(slot) + ".png"; }

}  // namespace

std::shared_ptr<RingAlert> RingAlert::create() { return engine::makeNode<RingAlert>(); }

RingAlert* RingAlert::open(engine::Node* parent, int mode) {
    // This has to come before create, because init reads the mode from here.
    gameState.AlertIndex = mode;
    std::shared_ptr<RingAlert> popup = create();
    if (!popup || !parent) return nullptr;
    parent->addChild(popup, drawOrder, tag);
    return popup.get();
}

int RingAlert::storedSlot(const char* key) {
    const int slot = engine::store().getInt(key);
    // A stored 0, 6 or negative number comes back as 0, so callers can use the result both as a
    // slot and as a yes/no test.
    return slot >= 1 && slot <= slotCount ? slot : 0;
}

int RingAlert::currentSlot() {
    const int slot = storedSlot(stored_keys::getPosterTurnIndex);
    return slot ? slot : 1;
}

bool RingAlert::lastPosterCached() {
    const int slot = storedSlot(stored_keys::lastPosterWas);
    // The test for slot 0 comes first, so no cached key is looked up for a slot that does not
    // exist. The file itself is not opened here; initFromCache still copes with an unreadable one.
    return slot && engine::store().getBool(stored_keys::isWebPosterLoadedInCache(slot));
}

RingAlert::~RingAlert() = default;

bool RingAlert::init() {
    setName("RingAlert");
    visibleSize = engine::director().getVisibleSize();
    visibleOrigin = engine::director().getVisibleOrigin();
    // Assigns just the DesignSpace base part. It has to precede the two init branches, whose
    // layout uses design, baseScale, scaleX and scaleY.
    static_cast<DesignSpace&>(*this) = DesignSpace(visibleSize);
    engine::textureCache().removeUnusedTextures();

    // Kept as a copy because AlertIndex is shared and is set to 0 when a popup ends, while touch
    // and close handling still need the mode this popup was built for.
    mode_ = gameState.AlertIndex;
    if (mode_ == posterFromServer) initFromServer();
    if (mode_ == posterFromCache) initFromCache();
    return true;
}

// Goes along with each request whose callback captures a bare this. Being weak, it expires with
// the popup and does not keep it alive while an answer is pending.
std::weak_ptr<const void> RingAlert::owner() { return weak(); }

void RingAlert::initFromServer() {
    if (!AdmobHelper::isInternetConnected()) return;  // an empty layer until its scene ends
    // Built hidden before the request is sent, so posterSprite exists by the time an answer
    // reaches showPoster.
    buildPoster();
    web_documents::sendRequest(
        web_documents::serviceAddress(kListPath), owner(),
        [this](engine::HttpClient&, const engine::HttpResponse& response) { onBannerListResponse(response); },
        kListTag);
}

void RingAlert::initFromCache() {
    const int slot = storedSlot(stored_keys::lastPosterWas);
    engine::TexturePtr picture;
    if (slot && engine::store().getBool(stored_keys::isWebPosterLoadedInCache(slot)))
        picture = web_documents::loadPictureFile(posterFile(slot));
    if (!picture) {
        // Nothing kept, or the kept file is unreadable: nothing is built.
        gameState.RingIndex = RingAlertExtra::popupClosed;
        gameState.AlertIndex = 0;
        // This runs inside init, before open has added the popup to a parent, so there is nothing
        // to remove it from yet. The popup is just marked as ended.
        ended_ = true;
        return;
    }
    buildPoster();
    showPoster(picture, false);
}

void RingAlert::buildPoster() {
    // With the packaged picture missing, an empty sprite stands in, so posterSprite is not null
    // for the code that follows.
    engine::SpritePtr poster = engine::Sprite::create("web_poster1.png");
    if (!poster) poster = engine::Sprite::createEmpty();
    poster->setName("posterSprite");
    poster->setPosition(design(512, -1500));
    poster->setScale(baseScale);
    poster->setVisible(false);
    addChild(poster, 0);
    posterSprite = poster.get();

    if (engine::ButtonPtr close = engine::Button::create("web_close.png")) {
        close->setName("posterCloseButton");
        close->setPressZoom(0.01f);
        close->setClickCallback([this](engine::Node* sender) { onwebClose(sender); });
        // In the poster's own points, not design ones: as a child, the button moves, scales and
        // hides with the poster.
        close->setPosition(885, 655);
        posterSprite->addChild(close);
        posterCloseButton = close.get();
    }

    // Held as a member so that TouchStatus can switch it later. A popup that returned before
    // buildPoster has no listener.
    touchListener = engine::TouchAllAtOnceListener::create();
    touchListener->onTouchesBegan = [this](const engine::Touches& touches) { onTouchesBegan(touches); };
    touchListener->onTouchesMoved = [this](const engine::Touches& touches) { onTouchesMoved(touches); };
    touchListener->onTouchesEnded = [this](const engine::Touches& touches) { onTouchesEnded(touches); };
    engine::director().eventDispatcher().addListener(touchListener, this);
}

void RingAlert::giveUpAndRemove() {
    gameState.AlertIndex = 0;
    gameState.RingIndex = RingAlertExtra::popupClosed;
    ended_ = true;
    std::shared_ptr<engine::Node> keep = self();  // removal may let go of the last owner
    removeFromParent();
}

void RingAlert::onBannerListResponse(const engine::HttpResponse& response) {
    // The popup may have ended, or another mode may have been opened, while the request was under
    // way; such an answer is dropped without touching shared state.
    if (gameState.AlertIndex != posterFromServer) return;
    if (!response.succeeded) {
        web_documents::logListFailure(response);
        giveUpAndRemove();
        return;
    }
    engine::log("\n");
    writeFileFromRequest(response, kDocumentFile);
}

void RingAlert::writeFileFromRequest(const engine::HttpResponse& response, const std::string& fileName) {
    // A text passes this check when it can be parsed for the slot whose turn it is, so an unusable
    // answer is treated like a failed write.
    const bool written = web_documents::writeDocument(response, fileName, documentPath, [](const std::string& text) {
        return web_documents::readBannerDocument(text, currentSlot()).has_value();
    });
    engine::log("Path= %s", documentPath.c_str());
    if (!written) {
        giveUpAndRemove();  // no document to read: as an absent one
        return;
    }
    loadDataWithRapidJson(response);
}

// Works from the document on disk, not from the response. It ends in one of four ways: give up on
// an unreadable document, download, show the kept picture, or end invisibly when the kept picture
// cannot be loaded.
void RingAlert::loadDataWithRapidJson(const engine::HttpResponse&) {
    if (gameState.AlertIndex != posterFromServer) return;
    const std::string text = web_documents::readDocument(kDocumentFile, documentPath);
    const int slot = currentSlot();
    const auto entries = web_documents::readBannerDocument(text, slot);
    if (!entries) {
        giveUpAndRemove();
        return;
    }
    // The last element decides; an empty list leaves both as they were.
    for (const web_documents::PosterEntry& entry : *entries) {
        gameState.webPosterURL = entry.pictureAddress;
        gameState.webPosterGameLink = entry.storeLink;
    }
    // Slot and link are fixed here because the picture arrives later and is saved later still;
    // generatePosterImage must file it under the slot it was requested for, whatever the shared
    // fields hold by then.
    slot_ = slot;
    posterLink_ = gameState.webPosterGameLink;

    engine::KeyValueStore& store = engine::store();
    const std::string keptLink = store.getString(stored_keys::webPosterGameLink(slot));
    // The kept file is used when both the link matches and the cached flag is set. If slot 2 has
    // link A stored and the list now gives B, the picture is downloaded even though webPoster2.png
    // exists.
    if (keptLink != gameState.webPosterGameLink || !store.getBool(stored_keys::isWebPosterLoadedInCache(slot))) {
        getProfilePictureFromServer(gameState.webPosterURL);
        return;
    }
    if (engine::TexturePtr picture = web_documents::loadPictureFile(posterFile(slot))) {
        gameState.isWebPosterLoaded = 1;
        showPoster(picture, false);
        return;
    }
    // The kept picture is unreadable: forget every kept poster so the next visit downloads.
    for (int each = 1; each <= slotCount; ++each) store.setBool(stored_keys::isWebPosterLoadedInCache(each), false);
    // The stored links are left alone: with the cached flags false, the test above leads to a
    // download whatever the links say.
    gameState.webPosterGameLink.clear();
    gameState.AlertIndex = 0;
    gameState.RingIndex = RingAlertExtra::popupClosed;
    ended_ = true;  // stays in its scene, invisible, until the scene ends
}

void RingAlert::getProfilePictureFromServer(const std::string& address) {
    web_documents::requestPicture(
        address, owner(),
        [this](engine::HttpClient&, const engine::HttpResponse& response) { onPosterImageResponse(response); });
}

void RingAlert::onPosterImageResponse(const engine::HttpResponse& response) {
    if (!response.succeeded) return;  // stays invisible; the next visit tries the same slot
    if (gameState.AlertIndex != posterFromServer) return;
    engine::TexturePtr picture = web_documents::receivedPicture(response, gameState.webPosterURL);
    if (!picture) return;  // as an unsuccessful answer: the placeholder is never shown
    gameState.isWebPosterLoaded = 1;
    showPoster(picture, true);
}

void RingAlert::showPoster(const engine::TexturePtr& texture, bool save) {
    web_documents::showInPlaceOf(posterSprite, texture);
    posterSprite->setVisible(true);

    if (engine::SpritePtr dim = engine::Sprite::create("black_screen.png")) {
        dim->setName("dimSprite");
        dim->setScale(scaleX, scaleY);
        dim->setPosition(design(512, 384));
        dim->setOpacity(0);
        // Order -1 places the dimming beneath the poster, which sits at 0.
        addChild(dim, -1);
        dim->runAction(engine::fadeTo(1.0f, kDimOpacity));
    }

    posterSprite->setPosition(design(512, -1500));
    // Rises 30 design units past the centre line at 384, falls 30 below it, then settles, 0.8 s in
    // all. A save is appended as the last step, so the rendering starts once the poster is at
    // rest.
    std::vector<engine::ActionPtr> slideIn{engine::moveTo(0.4f, design(512, 414)),
                                           engine::moveTo(0.2f, design(512, 354)),
                                           engine::moveTo(0.2f, design(512, 384))};
    if (save) slideIn.push_back(engine::callFunc([this] { generatePosterImage(); }));
    posterSprite->runAction(engine::sequence(slideIn));
}

void RingAlert::generatePosterImage() {
    if (!posterSprite || !posterSprite->getTexture()) return;
    // The picture as it is shown: the poster's place at baseScale, one pixel per point.
    engine::SpritePtr copy = engine::Sprite::createWithTexture(posterSprite->getTexture());
    copy->setName("posterImage");
    copy->setContentSize(posterSprite->getContentSize());
    const float w = copy->getContentSize().width;
    const float h = copy->getContentSize().height;
    // Puts the copy's lower left corner at the canvas origin; the poster itself stands mid-screen
    // and would be drawn off the canvas. For an 800 x 600 poster at baseScale 0.5 the canvas is
    // 400 x 300 and the copy's centre is (200, 150).
    copy->setPosition(w * baseScale / 2, h * baseScale / 2);
    copy->setScale(baseScale);
    addChild(copy);

    // Stays false if the canvas cannot be made or the write fails. The old link then remains
    // stored, so a changed link still differs on the next visit and leads to another download.
    bool saved = false;
    if (engine::RenderTexturePtr canvas =
            engine::RenderTexture::create(engine::clampedInt(w * baseScale), engine::clampedInt(h * baseScale))) {
        canvas->begin();
        canvas->drawNode(copy.get());
        canvas->end();
        saved = canvas->saveToFile(posterFile(slot_), engine::ImageFormat::Png);
    }
    // The slot's link follows its picture: kept only once the picture that goes with it is.
    if (saved) engine::store().setString(stored_keys::webPosterGameLink(slot_), posterLink_);
    copy->setVisible(false);
}

void RingAlert::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty() || mode_ != posterFromServer || ended_ || !posterSprite) return;
    // The bounding box is expressed in the parent's space, which is this layer, so the touch is
    // converted to the same space before the test.
    const engine::Vec2 point = convertToNodeSpace(touches.front()->getLocation());
    if (!posterSprite->isVisible() || !posterSprite->getBoundingBox().containsPoint(point)) return;
    engine::audio().playEffect(kClick);
    // The link of the picture on screen (the slot's stored one once the picture is saved).
    gameState.webPosterGameLink = posterLink_;
    if (web_documents::openStoreLink(gameState.webPosterGameLink)) engine::log("Request to: %s", gameState.webPosterGameLink.c_str());
}

void RingAlert::onTouchesMoved(const engine::Touches& touches) {
    if (touches.empty()) return;
    const engine::Vec2 location = touches.front()->getLocation();
    engine::log("Move: X= %f  and  Y=%f", location.x, location.y);
}

void RingAlert::onTouchesEnded(const engine::Touches&) {}

void RingAlert::TouchStatus(bool on) {
    if (touchListener) touchListener->setEnabled(on);
}

void RingAlert::onwebClose(engine::Node*) {
    engine::audio().playEffect(kClick);
    // Off before the closing animation starts, so a tap on the departing poster cannot open the
    // store page.
    TouchStatus(false);
    using engine::moveTo;
    engine::ActionPtr done = engine::callFunc([this] { onwebCloseDelay(); });
    if (mode_ == posterFromServer) {
        engine::KeyValueStore& store = engine::store();
        // Read before the turn index is advanced below; reading it afterwards would mark the next
        // slot.
        const int slot = currentSlot();
        store.setBool(stored_keys::isWebPosterLoadedInCache(slot), true);
        if (posterCloseButton) posterCloseButton->setEnabled(false);
        store.setInt(stored_keys::lastPosterWas, slot);
        // Wraps round after the last slot: closing slot 2 stores 3, closing slot 5 stores 1.
        store.setInt(stored_keys::getPosterTurnIndex, slot + 1 > slotCount ? 1 : slot + 1);
        posterSprite->runAction(engine::sequence(moveTo(0.3f, design(512, 414)), moveTo(0.3f, design(512, 354)),
                                                 moveTo(0.4f, design(512, -1500)), done));
    } else {
        posterSprite->runAction(
            engine::sequence(engine::scaleTo(0.3f, baseScale), engine::scaleTo(0.3f, 0.0f), done));
    }
}

void RingAlert::onwebCloseDelay() {
    gameState.RingIndex = RingAlertExtra::popupClosed;
    if (mode_ == posterFromServer) gameState.isWebPosterLoaded = 2;
    gameState.AlertIndex = 0;
    ended_ = true;
    // Holds the popup until this function returns, since removal may drop its last other owner.
    std::shared_ptr<engine::Node> keep = self();
    removeFromParent();
}
