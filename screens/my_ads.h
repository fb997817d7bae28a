#pragma once
#include <array>
#include <memory>

#include "app/design_space.h"
#include "engine/event_dispatcher.h"
#include "engine/node.h"
#include "engine/sprite.h"

// The advertising banner layer every screen adds on top of itself. Ten times a second it
// decides what fills the banner strip: nothing (AdManage), the host's banner (online and the
// host has one), or its own three banners of promoted games, one at a time for 6 s each. A tap
// on an own banner opens that game's store page. The rotation counters are globals
// (BannerSec, WhichGame, BannerNo), so it carries on across screens.
class MyAds : public engine::Layer, private DesignSpace {
public:
    static constexpr int bannerTag = 500;
    static constexpr int drawOrder = 105;

    // The caller adds the layer at drawOrder with bannerTag. Null when it cannot be built.
    static std::shared_ptr<MyAds> create();
    ~MyAds() override;
    bool init() override;

    void checkSchedule();  // every 0.1 s

    void onTouchesBegan(const engine::Touches& touches);
    void onTouchesMoved(const engine::Touches& touches);
    void onTouchesEnded(const engine::Touches& touches);

private:
    void setOwnBannersOpacity(std::uint8_t opacity);
    void rotate();

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    engine::Sprite* adBlock = nullptr;
    std::array<engine::Sprite*, 3> ownBanners{};  // promoted games 1, 2, 3
    engine::Sprite* bannerTouchArea = nullptr;
    engine::Sprite* getItBadge = nullptr;  // its opacity tells whether the own banners are on
    std::shared_ptr<engine::TouchAllAtOnceListener> touchListener;
    engine::Vec2 touchPoint;  // last moved position
    engine::Vec2 tempPoint;   // last ended position
};
