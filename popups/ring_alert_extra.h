#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "app/design_space.h"
#include "engine/event_dispatcher.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"

// The multi-purpose popup: one class behind five dialogs, built for the mode in AlertIndexEx
// when it is created. It does not take touches away from the screen below, so the opener
// switches its own input off first. A popup that closes by itself writes RingIndex =
// popupClosed and removes itself; the opener's per-frame poll turns its input back on.
class RingAlertExtra : public engine::Layer, private DesignSpace {
public:
    // Modes (AlertIndexEx).
    static constexpr int socialPopup = 3;
    static constexpr int recipeNotePopup = 31;
    static constexpr int quitPopup = 51;
    static constexpr int videoOfferPopup = 61;
    static constexpr int loadingPopup = 199;
    // RingIndex once a popup has closed.
    static constexpr int popupClosed = 20;
    // How long the title's quit popup waits, after Yes with an interstitial ready, for the
    // host to close the application before it closes itself.
    static constexpr float kHostCloseSeconds = 5.0f;
    // Tags the openers give the video offer and the loading popup.
    static constexpr int videoOfferTag = 555;
    static constexpr int loadingTag = 101;

    // A new popup built for the current AlertIndexEx; null when it cannot be built.
    static std::shared_ptr<RingAlertExtra> create();

    // The opening protocol, once the opener has switched its own input off (and, for the
    // video offer, written requestVideoItemIndex): writes `mode` into AlertIndexEx, creates
    // the popup and adds it to `parent` with the mode's draw order and tag. Null (nothing
    // added) when the popup could not be made.
    static RingAlertExtra* open(engine::Node* parent, int mode);
    static int drawOrderFor(int mode);  // 105 social, 55 note and video offer, 101 quit and loading
    static int tagFor(int mode);        // videoOfferTag, loadingTag, or engine::kNoTag
    // The popup built for `mode` that `parent` holds (any mode: 0), or null.
    static RingAlertExtra* openOn(const engine::Node* parent, int mode = 0);

    // Where the loading popup goes when its bar is done, by loadingScreenTag. The steps'
    // openers are listed as they are built; an absent tag is logged and nothing opens.
    using Destination = std::function<void()>;
    static std::map<int, Destination>& loadingDestinations();

    ~RingAlertExtra() override;
    bool init() override;

    void onTouchesBegan(const engine::Touches& touches);
    void onTouchesMoved(const engine::Touches& touches);
    void onTouchesEnded(const engine::Touches& touches);

    // Action codes: 1 closes (popupClosed, removes the popup); 8 to 11 open the Facebook,
    // Twitter, YouTube and privacy-policy pages.
    void closeRingAlertDelay(int code);
    // The end of the quit popup: popupClosed, AlertIndexEx = 0, the popup removes itself.
    void someDelayToSet();
    void TouchStatus(bool enabled);
    void DelaySound(int number);  // 1: "pop_up_close.mp3"
    void addMenuItem();           // the quit popup's buttons

    // The loading popup's progress step (every 0.01 s until the bar is done).
    void updateLines();
    int getLoadingTicks() const { return loadingTicks; }
    float getLoadingTarget() const { return loadingTarget; }

private:
    void buildSocial();
    void buildRecipeNote();
    void buildQuit();
    void buildVideoOffer();
    void buildLoading();
    void finishLoading();

    void touchSocial(engine::Vec2 point);
    void touchQuit(engine::Vec2 point);
    void touchVideoOffer(engine::Vec2 point);
    void quitClose();

    // The mode it was built for: it answers its own buttons by this, whatever another popup
    // writes into AlertIndexEx meanwhile.
    int builtMode_ = 0;
    bool answering_ = true;  // false once a quit button has answered: no more taps until it goes
    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    std::shared_ptr<engine::TouchAllAtOnceListener> touchListener;
    engine::Sprite* dimSprite = nullptr;
    engine::Sprite* alertPanel = nullptr;
    bool titleVariant = false;  // quit popup opened on the title screen
    engine::Sprite* quitCloseButton = nullptr;
    engine::Sprite* quitLeaveButton = nullptr;
    engine::Sprite* quitRateButton = nullptr;
    std::array<engine::Sprite*, 4> socialButtons{};  // Facebook, Twitter, YouTube, privacy policy
    engine::Sprite* socialCloseButton = nullptr;
    engine::Sprite* videoButton = nullptr;
    engine::Sprite* videoCloseButton = nullptr;
    engine::Layer* loadingLayer = nullptr;
    engine::ProgressTimer* loadingBar = nullptr;
    float loadingTarget = 40.0f;
    int loadingTicks = 0;
};
