/*
 * Handles presses on a menu's items and the pictures that show them. On entering the tree the menu
 * registers a touch listener; a touch that begins on a usable item is claimed, and its moves shift
 * the selection to whatever item lies under the finger. The end of the touch clears the selection
 * and then fires the item if the finger is still on it. One touch is tracked at a time, and a weak
 * handle beside the plain pointer tells whether the selected item still exists.
 */
#include "engine/menu.h"

#include "engine/director.h"
#include "engine/engine.h"

namespace engine {

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    enabledChanged();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // Keep the item alive while its call-back runs (it may remove the menu).
    NodePtr keep = self();
    // The copy keeps the running function alive if it calls setCallback() on this item.
    MenuCallback callback = callback_;
    callback(this);
}

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selectedPicture,
                                                     MenuCallback callback) {
    SpritePtr a = Sprite::create(normal);
    SpritePtr b = selectedPicture.empty() ? nullptr : Sprite::create(selectedPicture);
    return create(a, b, std::move(callback));
}

std::shared_ptr<MenuItemImage> MenuItemImage::create(const SpritePtr& normal, const SpritePtr& selectedSprite,
                                                     MenuCallback callback) {
    // Only the normal picture is required; without a pressed one the item keeps showing the normal
    // one.
    if (!normal) return nullptr;
    auto item = makeNode<MenuItemImage>();
    item->setCallback(std::move(callback));
    item->setNormalImage(normal);
    item->setSelectedImage(selectedSprite);
    return item;
}

void MenuItemImage::setNormalImage(const SpritePtr& sprite) {
    if (normal_) removeChild(normal_.get(), true);
    normal_ = sprite;
    // With null the old picture is gone but the item keeps its last content size.
    if (!sprite) return;
    // The lower-left corner of the picture is put on that of the item, so the picture fills the
    // item's box.
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 0);
    addChild(sprite, 0);
    setContentSize(sprite->getContentSize());
    showState();
}

void MenuItemImage::setSelectedImage(const SpritePtr& sprite) {
    if (selectedImage_) removeChild(selectedImage_.get(), true);
    selectedImage_ = sprite;
    if (!sprite) return;
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 0);
    addChild(sprite, 0);
    showState();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    showState();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showState();
}

void MenuItemImage::showState() {
    // The normal picture gives way only if there is a pressed one to take its place.
    const bool pressed = isSelected() && selectedImage_;
    if (normal_) normal_->setVisible(!pressed);
    if (selectedImage_) selectedImage_->setVisible(pressed);
}

std::shared_ptr<Menu> Menu::create(const std::vector<MenuItemPtr>& items) {
    auto menu = makeNode<Menu>();
    for (const MenuItemPtr& item : items)
        if (item) menu->addItem(item);
    return menu;
}

bool Menu::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    if (engineRunning()) setContentSize(director().getVisibleSize());
    listener_ = TouchOneByOneListener::create();
    listener_->setSwallowTouches(true);
    // The lambdas hold a plain this; a shared pointer would make the menu own itself through
    // listener_.
    listener_->onTouchBegan = [this](Touch* t) { return onBegan(t); };
    listener_->onTouchMoved = [this](Touch* t) { onMoved(t); };
    listener_->onTouchEnded = [this](Touch* t) { onEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t) { onCancelled(t); };
    return true;
}

void Menu::onEnter() {
    Node::onEnter();
    // Registered on entering, so a menu removed with clean-up and added again still listens.
    if (engineRunning() && !listener_->isRegistered()) director().eventDispatcher().addListener(listener_, this);
}

void Menu::addItem(const MenuItemPtr& item, int localZ) { addChild(item, localZ); }

// Walks the children backwards, so the top-most item wins only if they are sorted; onBegan() sorts
// them before it asks. The point is brought into the menu's space because rect() is given there.
MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const auto& kids = getChildren();
    // Top-most first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onBegan(Touch* touch) {
    // While one touch is held, a second finger is refused.
    if (!enabled_ || !isVisibleInTree() || tracking_) return false;
    sortChildren();
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    tracking_ = true;
    selected_ = item;
    selectedHandle_ = item->weak();
    item->selected();
    return true;
}

void Menu::onMoved(Touch* touch) {
    // The finger may leave the items and come back: the item under it is the selected one.
    if (!tracking_) return;
    // An item destroyed during the touch must not be told that it is unselected.
    MenuItem* current = selectedHandle_.expired() ? nullptr : selected_;
    MenuItem* item = itemAt(touch->getLocation());
    if (item != current) {
        if (current) current->unselected();
        selected_ = item;
        selectedHandle_ = item ? item->weak() : std::weak_ptr<Node>();
        if (item) item->selected();
    }
}

void Menu::onEnded(Touch* touch) {
    MenuItem* item = selectedHandle_.expired() ? nullptr : selected_;
    // The tracking state is cleared before the call-back runs, since that may remove the menu or
    // change its items; nothing of the menu is touched after activate().
    tracking_ = false;
    selected_ = nullptr;
    selectedHandle_.reset();
    if (!item) return;
    item->unselected();
    // Release inside a live item of a live menu.
    if (enabled_ && isVisibleInTree() && itemAt(touch->getLocation()) == item) item->activate();
}

void Menu::onCancelled(Touch*) {
    // A cancelled touch puts the item's look back but does not fire it.
    if (selected_ && !selectedHandle_.expired()) selected_->unselected();
    tracking_ = false;
    selected_ = nullptr;
    selectedHandle_.reset();
}

}  // namespace engine
