/*
 * Drives the grid popup through one of three starts chosen in init: from cached textures, from the
 * network, or giving up at once when offline. The network start is a chain of callbacks: the list
 * answer is saved to a file, read back into gameState and laid out as a hidden grid, then icons
 * are requested one at a time and the first to arrive reveals the panel. Progress lives in
 * iconIndex and in the panel's own visibility, while addresses, names and textures live in the
 * process-wide gameState. Answers are ignored unless AlertIndex_MoreGame still equals
 * moreGamesGrid, so that value must be set before they come in.
 */
#include "popups/ring_alert_more_game.h"

#include <algorithm>
#include <cstdint>

#include "app/admob_helper.h"
#include "app/scene_helpers.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/color.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/system_services.h"
#include "popups/ring_alert_extra.h"
#include "popups/web_document_readers.h"
#include "popups/web_documents.h"

namespace {

constexpr const char* kListPath = "/webservice/api/moregames/24";
constexpr const char* kListTag = "GET test1";
constexpr const char* kDocumentFile = "moregame.json";
constexpr const char* kClick = "playSound.mp3";
constexpr const char* kFont = "Arial_Rounded_MT_Bold.ttf";
constexpr float kFontSize = 18.0f;
constexpr std::uint8_t kDimOpacity = 145;
// Used both for the height of the scrolled area and for the step between rows, so the two stay in
// agreement when it changes.
constexpr float kRowHeight = 128.0f;

// The values that differ between landscape (deviceOrientation 1) and portrait (2).
struct Layout {
    engine::Vec2 centre;   // dim, panel and connecting picture, design point
    engine::Vec2 spinner;  // design point
    const char* panelPicture;
    float scrollHeight;
    const char* entryPicture;
    float evenColumn, oddColumn;
    // Distance from the top edge of the scrolled area down to the position of the first row's
    // buttons.
    float firstRowBelowTop;
    const char* headerPicture;
    bool headerAtPanelCentre;
    engine::Vec2 header;  // on the panel, when not at its centre
    engine::Vec2 close;   // on the panel
};

// Both tables are built once and shared. Any deviceOrientation other than 2 gets the landscape
// one.
const Layout& layout() {
    static const Layout landscape{{512, 384}, {512, 360}, "web_moregameAlert.png", 580, "game_box.png", 210, 621, 68,
                                  "web_alert_upper.png", false, {415.5f, 338}, {788, 636}};
    static const Layout portrait{{384, 512}, {384, 492}, "web_moregameAlert1.png", 920, "game_box1.png", 192, 560, 60,
                                 "web_alert_upper1.png", true, {0, 0}, {704, 987}};
    return gameState.deviceOrientation == 2 ? portrait : landscape;
}

using scene_helpers::pictureOrEmpty;

}  // namespace

std::shared_ptr<RingAlert_MoreGame> RingAlert_MoreGame::create() { return engine::makeNode<RingAlert_MoreGame>(); }

RingAlert_MoreGame::~RingAlert_MoreGame() = default;

// Sets up the coordinate base, then picks the start. It returns true on all paths, so being
// offline still yields a layer, though one without children.
bool RingAlert_MoreGame::init() {
    setName("RingAlert_MoreGame");
    visibleSize = engine::director().getVisibleSize();
    visibleOrigin = engine::director().getVisibleOrigin();
    // Assigns the DesignSpace base from the visible size. This has to come before the builders,
    // which take design(), scaleX, scaleY and baseScale from it.
    static_cast<DesignSpace&>(*this) = DesignSpace(visibleSize);
    engine::textureCache().removeUnusedTextures();

    // The flag is set by onMoreGameIconResponse once the last shown icon is in and all of them are
    // still held, so names and textures can be taken straight from gameState here.
    if (gameState.isLoadedAllImageFromServer == 1) {
        // Everything is in memory: no request, no file.
        buildGrid(false);
        for (int i = 0; i < shownEntries(); ++i) web_documents::showInPlaceOf(gridIcons[i], gameState.webTexture[i]);
        buildNames();
        buildHeaderAndClose();
        popIn();
        registerTouches();
    } else if (AdmobHelper::isInternetConnected()) {
        showConnecting();
        // The lambda holds a bare this, so weak() goes along with the request as a handle that
        // does not own the popup.
        web_documents::sendRequest(
            web_documents::serviceAddress(kListPath), weak(),
            [this](engine::HttpClient&, const engine::HttpResponse& response) { onMoreGameListResponse(response); },
            kListTag);
    } else {
        // Nothing has been added to a parent yet during init, so this branch reports the closed
        // state through gameState and does not remove the layer.
        gameState.AlertIndex_MoreGame = 0;
        gameState.RingIndex = RingAlertExtra::popupClosed;
        gameState.isWebPosterLoaded = 2;
        engine::systemServices().showMessageBox("Please check your internet connection and try again",
                                                "No connection to store");
    }
    return true;
}

// Keeps every loop over the entries inside the fixed arrays: a negative CallCount gives 0 and one
// above kWebListCapacity gives kWebListCapacity.
int RingAlert_MoreGame::shownEntries() const {
    return std::clamp(gameState.CallCount, 0, static_cast<int>(kWebListCapacity));
}

// Groups the waiting picture and the spinner under one layer, so that removeConnecting can take
// both away in one step.
void RingAlert_MoreGame::showConnecting() {
    auto layer = engine::Layer::create();
    layer->setName("connectingLayer");
    addChild(layer, 15);
    connectingLayer = layer.get();

    engine::SpritePtr alert = pictureOrEmpty("web_connecting_alert.png");
    alert->setPosition(design(layout().centre.x, layout().centre.y));
    alert->setScale(scaleX, scaleY);
    alert->setOpacity(kDimOpacity);
    connectingLayer->addChild(alert);

    engine::SpritePtr spinner = pictureOrEmpty("web_progress_loading.png");
    spinner->setName("spinner");
    spinner->setPosition(design(layout().spinner.x, layout().spinner.y));
    spinner->setScale(baseScale);
    connectingLayer->addChild(spinner);
    // One full turn every 1.5 seconds, repeated until the layer is removed.
    spinner->runAction(engine::repeatForever(engine::rotateBy(1.5f, 360)));
}

// May be called when there is no waiting layer. Clearing the pointer matters because the parent
// owned the layer and it may be gone after the removal.
void RingAlert_MoreGame::removeConnecting() {
    if (!connectingLayer) return;
    connectingLayer->removeFromParent();
    connectingLayer = nullptr;
}

// Creates the nodes that the names, header and close button are later attached to, so it must run
// before buildNames and buildHeaderAndClose. With hidden true, the dim and the panel stay
// invisible until the first icon arrives.
void RingAlert_MoreGame::buildGrid(bool hidden) {
    const Layout& place = layout();
    engine::SpritePtr dim = pictureOrEmpty("black_screen.png");
    dim->setName("dimSprite");
    dim->setPosition(design(place.centre.x, place.centre.y));
    // The dim is stretched separately in width and height, whereas popIn brings the panel to the
    // uniform baseScale and so keeps its proportions.
    dim->setScale(scaleX, scaleY);
    dim->setOpacity(kDimOpacity);
    dim->setVisible(!hidden);
    addChild(dim);
    dimSprite = dim.get();

    engine::SpritePtr panel = pictureOrEmpty(place.panelPicture);
    panel->setName("gridPanel");
    panel->setPosition(design(place.centre.x, place.centre.y));
    // Starts at nothing so that popIn can grow it; without popIn the panel would stay at zero size
    // even when visible.
    panel->setScale(0);
    panel->setVisible(!hidden);
    addChild(panel);
    gridPanel = panel.get();

    const int count = shownEntries();
    const float panelWidth = gridPanel->getContentSize().width;
    const float innerHeight = static_cast<float>(count / 2) * kRowHeight;
    engine::ScrollViewPtr scroll = engine::ScrollView::create();
    scroll->setName("gridScroll");
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    scroll->setPosition(0, 18);
    scroll->setTouchEnabled(true);
    // This is the window onto the list; the inner container set below is the area that moves
    // behind it.
    scroll->setContentSize({panelWidth, place.scrollHeight});
    scroll->setBounceEnabled(true);
    scroll->setInnerContainerSize({panelWidth, innerHeight});
    scroll->setScrollBarEnabled(false);
    gridPanel->addChild(scroll);
    gridScroll = scroll.get();

    for (int i = 0; i < count; ++i) {
        engine::ButtonPtr button = engine::Button::create(place.entryPicture);
        // A slot whose button could not be made keeps null in both gridButtons and gridIcons, and
        // buildNames tests for that.
        if (!button) continue;
        button->setName("gridButtons" + std::to_string(i));
        button->setClickCallback([this](engine::Node* sender) { onwebMoreApp(sender); });
        button->setPressZoom(0.01f);
        // Two columns; each row 128 below the one before, the first near the top.
        button->setPosition(i % 2 == 0 ? place.evenColumn : place.oddColumn,
                            innerHeight - place.firstRowBelowTop - static_cast<float>(i / 2) * kRowHeight);
        // The tag is the entry's index, which onwebMoreApp reads back to find the store link.
        gridScroll->addChild(button, 0, i);
        gridButtons[i] = button.get();

        engine::SpritePtr icon = pictureOrEmpty("web_icon.png");
        icon->setName("gridIcons" + std::to_string(i));
        icon->setPosition(59, 59.5f);
        button->addChild(icon);
        gridIcons[i] = icon.get();
    }
}

// Reads gameState.webStrName, so on the network path it has to wait until loadDataWithRapidJson
// has copied the names in.
void RingAlert_MoreGame::buildNames() {
    for (int i = 0; i < shownEntries(); ++i) {
        if (!gridButtons[i]) continue;
        engine::LabelPtr name = engine::Label::createWithTTF(gameState.webStrName[i], kFont, kFontSize, engine::Size(),
                                                             engine::TextHAlignment::Left, engine::TextVAlignment::Top);
        if (!name) continue;
        name->setName("gridNames" + std::to_string(i));
        name->setTextColor(engine::Color4B::black());
        // Anchored at the left edge, so names of different lengths all begin at x = 120.
        name->setAnchorPoint({0.0f, 0.5f});
        name->setPosition(120, 90);
        gridButtons[i]->addChild(name);
    }
}

// Either button may fail to be created; the popup then goes on without it. Both are children of
// gridPanel, so they scale and hide with it.
void RingAlert_MoreGame::buildHeaderAndClose() {
    const Layout& place = layout();
    if (engine::ButtonPtr header = engine::Button::create(place.headerPicture)) {
        header->setName("gridHeader");
        const engine::Size panelSize = gridPanel->getContentSize();
        header->setPosition(place.headerAtPanelCentre ? engine::Vec2(panelSize.width / 2, panelSize.height / 2)
                                                      : place.header);
        header->setPressZoom(0.0f);
        // The header is a button used as a plain picture, so it takes no touches.
        header->setTouchEnabled(false);
        gridPanel->addChild(header);
        gridHeader = header.get();
    }
    if (engine::ButtonPtr close = engine::Button::create("web_close.png")) {
        close->setName("gridCloseButton");
        close->setPosition(place.close);
        close->setPressZoom(0.01f);
        close->setClickCallback([this](engine::Node* sender) { onwebClose(sender); });
        gridPanel->addChild(close);
        gridCloseButton = close.get();
    }
}

// Overshoots and settles within 0.7 seconds: with a baseScale of 0.5 the panel grows from 0 to
// 0.55, then shrinks to 0.5.
void RingAlert_MoreGame::popIn() {
    gridPanel->runAction(engine::sequence(engine::scaleTo(0.5f, 1.1f * baseScale), engine::scaleTo(0.2f, baseScale)));
}

// The guard keeps a second call from adding another listener. The cached start calls this from
// init, the network start when the first icon shows.
void RingAlert_MoreGame::registerTouches() {
    if (touchesRegistered) return;
    touchesRegistered = true;
    touchListener = engine::TouchAllAtOnceListener::create();
    touchListener->onTouchesBegan = [this](const engine::Touches& touches) { onTouchesBegan(touches); };
    touchListener->onTouchesMoved = [this](const engine::Touches& touches) { onTouchesMoved(touches); };
    touchListener->onTouchesEnded = [this](const engine::Touches& touches) { onTouchesEnded(touches); };
    engine::director().eventDispatcher().addListener(touchListener, this);
}

void RingAlert_MoreGame::onMoreGameListResponse(const engine::HttpResponse& response) {
    // The mode may have been cleared while the request was under way; a late answer must then not
    // touch the shared state.
    if (gameState.AlertIndex_MoreGame != moreGamesGrid) return;
    if (!response.succeeded) {
        web_documents::logListFailure(response);
        removeConnecting();
        gameState.AlertIndex_MoreGame = 0;
        gameState.RingIndex = RingAlertExtra::popupClosed;
        gameState.isWebPosterLoaded = 2;
        return;  // the popup stays, empty, until its scene ends
    }
    engine::log("Http Test, dump data: ");
    engine::log("\n");
    writeFileFromRequest(response, kDocumentFile);
}

// The check handed to writeDocument parses the text with the same reader and capacity that
// loadDataWithRapidJson uses afterwards, so a body that does not parse as a game list fails it.
void RingAlert_MoreGame::writeFileFromRequest(const engine::HttpResponse& response, const std::string& fileName) {
    const bool written = web_documents::writeDocument(response, fileName, documentPath, [](const std::string& text) {
        return web_documents::readMoreGameDocument(text, kWebListCapacity).has_value();
    });
    engine::log("Path= %s", documentPath.c_str());
    if (!written) {
        // No document to read: as an absent one.
        gameState.AlertIndex_MoreGame = 0;
        gameState.RingIndex = RingAlertExtra::popupClosed;
        // Holds a reference until the method returns, since removal may drop the last other one
        // while this object's code is still running.
        std::shared_ptr<engine::Node> keep = self();
        removeFromParent();
        return;
    }
    loadDataWithRapidJson(response);
}

// Works from the saved file, not from the response it is given. The grid is sized by CallCount
// rather than by the number of entries in the list, so it can be built before the text is read.
void RingAlert_MoreGame::loadDataWithRapidJson(const engine::HttpResponse&) {
    if (gameState.AlertIndex_MoreGame != moreGamesGrid) return;
    buildGrid(true);
    buildHeaderAndClose();

    const std::string text = web_documents::readDocument(kDocumentFile, documentPath);
    const auto entries = web_documents::readMoreGameDocument(text, kWebListCapacity);
    if (!entries) {
        gameState.AlertIndex_MoreGame = 0;
        gameState.RingIndex = RingAlertExtra::popupClosed;
        std::shared_ptr<engine::Node> keep = self();  // removal may let go of the last owner
        removeFromParent();
        return;
    }
    // Slots beyond the list keep what they held.
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const web_documents::MoreGameEntry& entry = (*entries)[i];
        // The entries go into gameState because the icon chain, the tap handler and later popups
        // built from memory all read them there. The reader stops at kWebListCapacity, so i stays
        // in range.
        gameState.webStrIconURL[i] = entry.iconAddress;
        gameState.webStrMoregameURL[i] = entry.storeLink;
        gameState.webStrName[i] = entry.name;
        const int index = static_cast<int>(i);
        engine::log("URL Value icon is%d: %s", index, entry.iconAddress.c_str());
        engine::log("URL Value ituneslink is%d: %s", index, entry.storeLink.c_str());
        engine::log("URL Value appname is%d: %s", index, entry.name.c_str());
    }
    buildNames();
    // Starts the chain at slot 0, matching the initial iconIndex; onMoreGameIconResponse requests
    // the rest.
    getProfilePictureFromServer(gameState.webStrIconURL[0]);
}

void RingAlert_MoreGame::getProfilePictureFromServer(const std::string& address) {
    web_documents::requestPicture(
        address, weak(),
        [this](engine::HttpClient&, const engine::HttpResponse& response) { onMoreGameIconResponse(response); });
}

// Handles one icon and then asks for the next. With a single request out at a time, iconIndex
// tells which slot the answer belongs to. For three entries, answers fill slots 0, 1 and 2; after
// the last, iconIndex is 3, no request follows and the cache flag is settled.
void RingAlert_MoreGame::onMoreGameIconResponse(const engine::HttpResponse& response) {
    if (!response.succeeded) return;  // the chain ends; the rest keep their placeholder
    if (gameState.AlertIndex_MoreGame != moreGamesGrid) return;
    const int count = shownEntries();
    if (iconIndex >= count) return;
    engine::TexturePtr icon = web_documents::receivedPicture(response, gameState.webStrIconURL[iconIndex]);
    if (!icon) return;  // as an unsuccessful answer
    web_documents::showInPlaceOf(gridIcons[iconIndex], icon);
    // The cache's own reference: it outlives this popup, unless the budget lets go of it.
    web_documents::keepPicture(gameState.webTexture[iconIndex], icon, [] { gameState.isLoadedAllImageFromServer = 0; });
    ++iconIndex;

    if (!gridPanel->isVisible()) {  // the first icon of this popup
        registerTouches();
        popIn();
        removeConnecting();
    }
    // Must come after the visibility test above, which takes a hidden panel to mean that no icon
    // has arrived yet. Showing it earlier would skip popIn and leave the panel at scale 0.
    dimSprite->setVisible(true);
    gridPanel->setVisible(true);

    if (iconIndex <= count - 1) {
        getProfilePictureFromServer(gameState.webStrIconURL[iconIndex]);
    } else {
        // From memory next time, unless the budget let go of an icon meanwhile.
        const bool allKept = std::all_of(gameState.webTexture.begin(), gameState.webTexture.begin() + count,
                                         [](const engine::TexturePtr& kept) { return kept != nullptr; });
        // Slots past count are not tested, as they are not shown. One shown slot without a texture
        // is enough to make the next popup fetch the list again.
        gameState.isLoadedAllImageFromServer = allKept ? 1 : 0;
    }
}

void RingAlert_MoreGame::onwebMoreApp(engine::Node* sender) {
    engine::audio().playEffect(kClick);
    const int entry = sender ? sender->getTag() : -1;
    // Rejects a null sender, which gives -1, and tags outside the link array.
    if (entry < 0 || entry >= static_cast<int>(kWebListCapacity)) return;
    const std::string& link = gameState.webStrMoregameURL[entry];
    if (web_documents::openStoreLink(link)) engine::log("Request to: %s", link.c_str());
}

// The shared state stays as it is during the 0.6 seconds of animation; onwebCloseDelay changes it
// once the panel has shrunk to nothing.
void RingAlert_MoreGame::onwebClose(engine::Node*) {
    engine::audio().playEffect(kClick);
    TouchStatus(false);
    gridPanel->runAction(engine::sequence(engine::scaleTo(0.3f, baseScale), engine::scaleTo(0.3f, 0.0f),
                                          engine::callFunc([this] { onwebCloseDelay(); })));
}

void RingAlert_MoreGame::onwebCloseDelay() {
    gameState.RingIndex = RingAlertExtra::popupClosed;
    gameState.isWebPosterLoaded = 2;
    gameState.AlertIndex_MoreGame = 0;
    // This runs from an action on gridPanel, a child of this popup, so the popup must be kept
    // alive until the call is over.
    std::shared_ptr<engine::Node> keep = self();
    removeFromParent();
}

void RingAlert_MoreGame::TouchStatus(bool on) {
    // There is no listener until registerTouches has run.
    if (touchListener) touchListener->setEnabled(on);
}

void RingAlert_MoreGame::onTouchesBegan(const engine::Touches&) {}

// Logs the position of the first touch and changes no state; scrolling is left to the scroll view.
void RingAlert_MoreGame::onTouchesMoved(const engine::Touches& touches) {
    if (touches.empty()) return;
    const engine::Vec2 location = touches.front()->getLocation();
    engine::log("Move: X= %f  and  Y=%f", location.x, location.y);
}

void RingAlert_MoreGame::onTouchesEnded(const engine::Touches&) {}
