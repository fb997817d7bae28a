#pragma once
#include <array>
#include <memory>

#include "app/design_space.h"
#include "engine/event_dispatcher.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/particle_system.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

// The title screen. An 11 s loading animation with timed sound cues plays over the table
// scene; then the title drops in and the play, sound, rate, info and more-apps controls come
// in, and touches come on at 13.5 s (the quit key at 14.0 s). Play leads to the dish
// selection. On alternate visits the screen either asks the host for an interstitial or,
// when online, opens the web poster.
class NewGameIconDownload;

class Splash : public engine::Layer, private DesignSpace {
public:
    // Tags and draw orders of what the title screen adds on top of itself.
    static constexpr int webPosterTag = 102;
    static constexpr int webPosterDrawOrder = 102;
    static constexpr int moreGamesTag = 1001;
    static constexpr int moreGamesDrawOrder = 101;
    static constexpr int loadingDrawOrder = 15;
    static constexpr int newGameDrawOrder = 14;
    static constexpr float kLoadingSeconds = 11.0f;

    // A new scene (named "Splash") holding a new title screen.
    static std::shared_ptr<engine::Scene> createScene();
    // Null when the layer cannot be built.
    static std::shared_ptr<Splash> create();
    ~Splash() override;
    bool init() override;

    void onTouchesBegan(const engine::Touches& touches);
    void onTouchesMoved(const engine::Touches& touches);
    void onTouchesEnded(const engine::Touches& touches);
    void onKeyReleased(int keyCode);

    // Switches touchListener and titleMenu together; "touches are on" means titleMenu is enabled.
    void TouchStatus(bool on);
    bool touchesOn() const;
    void DelaySound(int number);  // 1: "popup_story_open.mp3"
    void SoundChecking();
    void onSound(engine::Node* sender);
    void onRateUs(engine::Node* sender);
    void onSocial(engine::Node* sender);
    void checkSchedule();
    void Generatebird();      // the loading layer and the sound cues
    void DelayTask(int task);  // 1: the intro
    void PlayEnable();
    void Next_Wait();
    void ForMoreAlert();
    void requestNewGameIconWeb();

    bool isIntroStarted() const { return introStarted; }
    bool isQuitAllowed() const { return quitAllowed; }

private:
    void addDecorations();
    void addMenuItem();
    void pulse(engine::Node* node);
    // The web content (popups/ring_alert.h, popups/ring_alert_more_game.h).
    void openWebPoster();
    void openHiddenMoreGames();

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;

    engine::Sprite* background = nullptr;
    engine::Sprite* tableSprite = nullptr;
    engine::Sprite* titleSprite = nullptr;
    std::array<engine::Sprite*, 2> splashGlasses{};  // glass 1, 2
    std::array<engine::Sprite*, 3> splashBowls{};    // bowl 1, 2, 3
    engine::ParticleSystem* steamParticle = nullptr;
    engine::Sprite* playSprite = nullptr;
    engine::Sprite* playOverlay = nullptr;
    engine::Menu* titleMenu = nullptr;
    engine::MenuItemImage* soundButton = nullptr;
    engine::MenuItemImage* rateButton = nullptr;
    engine::MenuItemImage* infoButton = nullptr;
    engine::Sprite* moreAppsSprite = nullptr;
    engine::Layer* loadingLayer = nullptr;
    engine::SkeletonAnimation* loadingSkeleton = nullptr;
    engine::Sprite* newGameFrame = nullptr;
    engine::Sprite* newGameIcon = nullptr;
    engine::Vec2 newGameIconPosition;
    std::unique_ptr<NewGameIconDownload> newGameDownload;  // the icon's document and picture
    std::shared_ptr<engine::TouchAllAtOnceListener> touchListener;
    std::shared_ptr<engine::KeyboardListener> keyListener;
    bool introStarted = false;
    bool quitAllowed = false;
};
