#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/event_dispatcher.h"
#include "engine/sprite.h"

namespace engine {

class MenuItem;
using MenuCallback = std::function<void(Node* sender)>;

// An item of a menu: fires its call-back on release inside it.
class MenuItem : public Node {
public:
    MenuItem();
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    // Its own switch, apart from the menu's.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void activate();
    // The item's box in its parent's (the menu's) space.
    Rect rect() const { return getBoundingBox(); }

protected:
    virtual void enabledChanged() {}

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};
using MenuItemPtr = std::shared_ptr<MenuItem>;

// An item shown by a picture, with another picture while pressed.
class MenuItemImage : public MenuItem {
public:
    static std::shared_ptr<MenuItemImage> create(const std::string& normal, const std::string& selectedPicture,
                                                 MenuCallback callback);
    static std::shared_ptr<MenuItemImage> create(const SpritePtr& normal, const SpritePtr& selectedSprite,
                                                 MenuCallback callback);
    // Replaces the pictures; the item's size follows the normal one.
    void setNormalImage(const SpritePtr& sprite);
    void setSelectedImage(const SpritePtr& sprite);
    Sprite* getNormalImage() const { return normal_.get(); }
    Sprite* getSelectedImage() const { return selectedImage_.get(); }
    void selected() override;
    void unselected() override;

private:
    void showState();
    SpritePtr normal_;
    SpritePtr selectedImage_;
};

// A container of items that takes presses on its visible, enabled items while it is enabled,
// and swallows the touches it claims.
class Menu : public Node {
public:
    static std::shared_ptr<Menu> create(const std::vector<MenuItemPtr>& items = {});
    bool init() override;
    void onEnter() override;
    void addItem(const MenuItemPtr& item, int localZ = 0);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    MenuItem* selectedItem() const { return selected_; }

private:
    MenuItem* itemAt(Vec2 worldPoint) const;
    bool onBegan(Touch* touch);
    void onMoved(Touch* touch);
    void onEnded(Touch* touch);
    void onCancelled(Touch* touch);

    bool enabled_ = true;
    bool tracking_ = false;  // a claimed touch is held (over an item or not)
    MenuItem* selected_ = nullptr;
    std::weak_ptr<Node> selectedHandle_;
    std::shared_ptr<TouchOneByOneListener> listener_;
};

}  // namespace engine
