#pragma once
#include <functional>
#include <memory>

#include "app/design_space.h"
#include "engine/event_dispatcher.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/sprite.h"

// What the two photo screens share: the photo of the finished dish ("RenderedImage.jpg" in
// the writable folder) in a white frame that spins in, over the title background, with home,
// more-games, share and save buttons. After 1 s the last web poster may show again from its
// cache.
class PhotoScreen : public engine::Layer, protected DesignSpace {
public:
    static constexpr const char* kPhotoFile = "RenderedImage.jpg";
    static constexpr int webPosterTag = 102;
    static constexpr int webPosterDrawOrder = 102;

    ~PhotoScreen() override;

    void onTouchesBegan(const engine::Touches& touches);
    void onTouchesMoved(const engine::Touches& touches);
    void onTouchesEnded(const engine::Touches& touches);

    virtual void onHome(engine::Node* sender) = 0;
    virtual void onMoreGame(engine::Node* sender) = 0;
    virtual void onShare(engine::Node* sender) = 0;
    virtual void onSavePhoto(engine::Node* sender) = 0;

    // touchListener and menuBar together.
    void TouchStatus(bool on);
    virtual void checkSchedule();

protected:
    // The banner, the scales, the background and the framed photo, spinning in.
    void buildPhoto(const char* screenName, int backgroundZ, int frameZ);
    // The touch listener and the menu.
    void buildControls();
    // The button's pulse, then `then` (may be empty).
    void pulse(engine::Node* button, std::function<void()> then);
    // The cached web poster of the slot last shown, when its picture is kept; true when it is.
    bool cachedPosterKept() const;
    void openCachedPoster();
    void openDeveloperPage();
    // True when the photo file may go to the host. False, and logged, when the folder holds no
    // photo of this play (it refused the save, so the play's photo lives only in memory): the
    // host must not share or keep an older dish's.
    bool photoFileIsThisPlays() const;

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;

    engine::Sprite* background = nullptr;
    engine::Sprite* photoFrame = nullptr;
    engine::Sprite* photoSprite = nullptr;
    engine::Menu* menuBar = nullptr;
    engine::MenuItemImage* homeButton = nullptr;
    engine::MenuItemImage* moreGamesButton = nullptr;
    engine::MenuItemImage* shareButton = nullptr;
    engine::MenuItemImage* saveButton = nullptr;
    std::shared_ptr<engine::TouchAllAtOnceListener> touchListener;

private:
    void showPhoto();
};

// The photo screen of the omelet, bacon-and-ham, corn-flakes, fried-egg, croissant and
// egg-muffin dishes. Its save button renders the framed photo (with the game's title for the
// omelet, corn flakes, croissant and egg muffin) into the photo file and has the host put it
// into the gallery.
class Certificate : public PhotoScreen {
public:
    // A new scene (named "Certificate") holding a new photo screen.
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Certificate> create();
    ~Certificate() override;
    bool init() override;

    void onHome(engine::Node* sender) override;
    void onMoreGame(engine::Node* sender) override;
    void onShare(engine::Node* sender) override;
    void onSavePhoto(engine::Node* sender) override;

    void DelayTask(int task);  // 0 home, 1 share, 2 more games
    void GenerateImage();
    void WaitToSaveFile();
    void WaitToSaveFile2();
    void callAds();

    // The dishes whose photo gets the title here (their photo does not carry one).
    static bool dishGetsTitle(int foodIndex);

private:
    engine::Sprite* titleSprite = nullptr;
    bool photoSaved = false;  // the last GenerateImage wrote the photo file
};
