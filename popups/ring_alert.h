#pragma once
#include <memory>
#include <string>

#include "app/design_space.h"
#include "engine/event_dispatcher.h"
#include "engine/http_client.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"

// The web poster: a cross-promotion picture of the publisher that slides up over a dimmed
// screen, with a close button on it. Its mode is AlertIndex when it is created:
// - posterFromServer (201, the title screen when online): downloads the poster list, takes
//   the poster of the current slot ("getPosterTurnIndex", 1 to 5), downloads its picture or
//   shows the copy saved for the slot when the slot's store link has not changed, saves a
//   fetched picture as "webPoster<slot>.png", and on close marks the slot cached and moves on
//   to the next slot. A tap on the poster opens the promoted game's store page.
// - posterFromCache (202, the photo screens): shows the picture saved for "lastPosterWas"
//   without any network access; taps do nothing; closing shrinks it away.
// It does not take touches from the screen below: the opener switches its own input off. When
// it ends or gives up it writes RingIndex = popupClosed; in mode 201 isWebPosterLoaded is 1
// while the poster is up and 2 once it is closed.
class RingAlert : public engine::Layer, private DesignSpace {
public:
    static constexpr int posterFromServer = 201;
    static constexpr int posterFromCache = 202;
    static constexpr int tag = 102;
    static constexpr int drawOrder = 102;
    static constexpr int slotCount = 5;

    // Null when the layer cannot be built.
    static std::shared_ptr<RingAlert> create();
    // Writes `mode` into AlertIndex, creates the popup and adds it to `parent` at drawOrder
    // with tag. Null (nothing added) when it could not be made.
    static RingAlert* open(engine::Node* parent, int mode);
    // The slot stored under `key`, or 0 when it holds no slot number (1 to 5).
    static int storedSlot(const char* key);
    // The poster slot to show next: "getPosterTurnIndex", taken as 1 when it holds no slot.
    static int currentSlot();
    // True when "lastPosterWas" names a slot whose picture is kept (the photo screens' test).
    static bool lastPosterCached();

    ~RingAlert() override;
    bool init() override;

    void onTouchesBegan(const engine::Touches& touches);
    void onTouchesMoved(const engine::Touches& touches);
    void onTouchesEnded(const engine::Touches& touches);

    void onwebClose(engine::Node* sender);
    void onwebCloseDelay();
    void TouchStatus(bool on);

    void writeFileFromRequest(const engine::HttpResponse& response, const std::string& fileName);
    void loadDataWithRapidJson(const engine::HttpResponse& response);
    void getProfilePictureFromServer(const std::string& address);
    void generatePosterImage();

    int mode() const { return mode_; }
    const std::string& getDocumentPath() const { return documentPath; }

private:
    void initFromServer();
    void initFromCache();
    void buildPoster();
    void onBannerListResponse(const engine::HttpResponse& response);
    void onPosterImageResponse(const engine::HttpResponse& response);
    // The show sequence; `save` writes the picture for the slot once it has slid in.
    void showPoster(const engine::TexturePtr& texture, bool save);
    // The list answer or its document was of no use: AlertIndex = 0, popupClosed, removed.
    void giveUpAndRemove();
    std::weak_ptr<const void> owner();

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    engine::Sprite* posterSprite = nullptr;
    engine::Button* posterCloseButton = nullptr;
    std::shared_ptr<engine::TouchAllAtOnceListener> touchListener;
    std::string documentPath;

    int mode_ = 0;
    bool ended_ = false;
    // Mode 201: the slot the poster was fetched for, and the store link that belongs to the
    // picture being fetched or shown. The slot's stored link changes to it only once the new
    // picture is saved, so a kept picture is never paired with another game's link.
    int slot_ = 1;
    std::string posterLink_;
};
