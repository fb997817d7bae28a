#pragma once
#include <array>

#include "app/dish_table.h"
#include <memory>

#include "app/design_space.h"
#include "engine/event_dispatcher.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

// The dish selection: a wide, horizontally scrolling strip of the seven dish buttons, a menu
// drawer (menu, sound, home) and a more-games button. Four dishes carry a video lock; the
// croissant and egg-muffin buttons carry a NEW label until their dish reached its second step
// once; the juice button carries a jug that drains when juice is picked. During the first six
// visits the strip scrolls by itself once to show all dishes.
class LevelSelect : public engine::Layer, private DesignSpace {
public:
    // A new scene (named "LevelSelect") holding a new dish selection.
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<LevelSelect> create();
    ~LevelSelect() override;
    bool init() override;

    void onLevel(engine::Node* sender);
    void onMenu(engine::Node* sender);
    void onSound(engine::Node* sender);
    void onHome(engine::Node* sender);
    void onMoreGame(engine::Node* sender);
    void onKeyReleased(int keyCode);

    void DelayParticle(int kind, engine::Node* node, engine::Vec2 point);  // 1: "logo.plist"
    void Next_Wait(int unused);  // opens step 1 of the dish named by loadingScreenTag
    void enableMenu();
    void CallIntertial();  // the end of the scroll demonstration
    void TouchStatus(bool on);
    void SoundChecking();
    void checkSchedule();

    bool isMenuOpen() const { return menuOpen; }

private:
    void addDishButtons();
    void addMenuItem();
    engine::Button* buttonWithTag(int tag) const;

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;

    engine::Sprite* background = nullptr;
    engine::ScrollView* dishScroll = nullptr;
    std::array<engine::Button*, kDishCount> dishButtons{};  // in the dish table's order
    std::array<engine::Sprite*, 4> dishBadges{};  // croissant, corn flakes, juice, bacon and ham
    engine::Sprite* jugSprite = nullptr;
    engine::Sprite* jugShadow = nullptr;
    engine::ProgressTimer* jugJuice = nullptr;
    std::array<engine::Sprite*, 2> newLabels{};  // croissant, egg muffin
    engine::Menu* menuBar = nullptr;
    engine::MenuItemImage* soundButton = nullptr;
    engine::MenuItemImage* homeButton = nullptr;
    engine::MenuItemImage* moreGamesButton = nullptr;
    engine::MenuItemImage* menuButton = nullptr;
    bool menuOpen = false;
    std::shared_ptr<engine::TouchOneByOneListener> touchListener;
    std::shared_ptr<engine::KeyboardListener> keyListener;
};
