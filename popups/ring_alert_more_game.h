#pragma once
#include <array>
#include <memory>
#include <string>

#include "app/design_space.h"
#include "app/game_state.h"
#include "engine/event_dispatcher.h"
#include "engine/http_client.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

// The more-games popup: the publisher's other games in a two-column scrolling grid of
// CallCount entries, each with its icon and name; a tap opens that game's store page. Its
// content comes from the web service ("moregame.json" and one icon per shown entry, fetched
// one after another) into the process-wide caches of app/game_state.h, so once every shown
// icon has arrived (isLoadedAllImageFromServer) later popups build the grid from memory.
// AlertIndex_MoreGame is moreGamesGrid (200) while it works. The title screen keeps one out of
// sight so that the caches fill in the background. When it closes or gives up it writes
// RingIndex = popupClosed, and isWebPosterLoaded = 2 except when it gives up on an absent
// document.
class RingAlert_MoreGame : public engine::Layer, private DesignSpace {
public:
    static constexpr int moreGamesGrid = 200;

    // Null when the layer cannot be built.
    static std::shared_ptr<RingAlert_MoreGame> create();
    ~RingAlert_MoreGame() override;
    bool init() override;

    void onTouchesBegan(const engine::Touches& touches);
    void onTouchesMoved(const engine::Touches& touches);
    void onTouchesEnded(const engine::Touches& touches);

    void onwebMoreApp(engine::Node* sender);
    void onwebClose(engine::Node* sender);
    void onwebCloseDelay();
    void TouchStatus(bool on);

    void writeFileFromRequest(const engine::HttpResponse& response, const std::string& fileName);
    void loadDataWithRapidJson(const engine::HttpResponse& response);
    void getProfilePictureFromServer(const std::string& address);

    int getIconIndex() const { return iconIndex; }
    const std::string& getDocumentPath() const { return documentPath; }

private:
    int shownEntries() const;
    void showConnecting();
    // Grid steps 1 to 6 (dim, panel, scroll view, buttons, icons), 7 (names) and 8, 9 (header
    // and close button).
    void buildGrid(bool hidden);
    void buildNames();
    void buildHeaderAndClose();
    void popIn();
    void registerTouches();
    void removeConnecting();
    void onMoreGameListResponse(const engine::HttpResponse& response);
    void onMoreGameIconResponse(const engine::HttpResponse& response);

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    engine::Layer* connectingLayer = nullptr;
    engine::Sprite* dimSprite = nullptr;
    engine::Sprite* gridPanel = nullptr;
    engine::ScrollView* gridScroll = nullptr;
    std::array<engine::Button*, kWebListCapacity> gridButtons{};
    std::array<engine::Sprite*, kWebListCapacity> gridIcons{};
    engine::Button* gridHeader = nullptr;
    engine::Button* gridCloseButton = nullptr;
    std::shared_ptr<engine::TouchAllAtOnceListener> touchListener;
    bool touchesRegistered = false;
    int iconIndex = 0;
    std::string documentPath;
};
