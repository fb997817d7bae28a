/*
 * Fills one scroll view with the thumbnails of up to three categories and turns taps into item
 * numbers. The lists share the same container and are swapped by showing one and hiding and
 * disabling the others, so a category's thumbnails are created once and then reused. A thumbnail's
 * tag carries its category and item, and the badges, the picks and the lock test go by it. build
 * must run first, as the other methods work on the step, data and list it stores.
 */
#include "levels/kitchen/choice_scroller.h"

#include <cstdio>
#include <string>

#include "app/scene_helpers.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/kitchen_step.h"

namespace {

constexpr const char* kClick = "playSound.mp3";
constexpr const char* kPanelPicture = "grid.png";
constexpr float kThumbHeight = 110.0f;
constexpr float kScrollToTopSeconds = 0.1f;

using scene_helpers::numbered;

}  // namespace

// Static because the scroller keeps a pointer to the data rather than a copy. The heights fit the
// rows: firstY is innerHeight less 55, half a 110 row, so the eighth fruit thumbnail lies at 825 -
// 7 x 110 = 55.
const ChoiceScrollerData& toppingChoices() {
    static const ChoiceScrollerData data{
        {{{"BT_fruit.png", "omalte_fruit_thumb%d.png", 8, 1.0f, 0.0f, 63, 825, 110, 880, video_lock::LockedList::FruitToppings, 1.0f},
          {"BT_vegetable.png", "omalte_vegetable_thumb%d.png", 10, 0.9f, 1.0f, 63, 1100, 110, 1155,
           video_lock::LockedList::VegetableToppings, 1.0f},
          {"BT_meat.png", "omalte_meat_thumb%d.png", 10, 1.0f, 1.0f, 63, 1100, 110, 1155, video_lock::LockedList::MeatToppings, 1.0f}}},
        "playSound.mp3"};
    return data;
}

// Call it once per scroller: thumbnails are appended to itemThumbs, which is not cleared here. The
// step, the data and the handlers are stored first because category() and buildThumbs read them.
void ChoiceScroller::build(kitchen::KitchenStep& step, const ChoiceScrollerData& data, std::array<PickHandler, 3> handlers) {
    step_ = &step;
    data_ = &data;
    handlers_ = std::move(handlers);
    currentCategory = 1;

    auto panel = [&step, &data](const char* name, engine::Vec2 at) -> engine::Sprite* {
        engine::SpritePtr sprite = engine::Sprite::create(kPanelPicture);
        // An empty sprite stands in for an unreadable picture, since the list panel is used below
        // without a null test.
        if (!sprite) sprite = engine::Sprite::createEmpty();
        sprite->setName(name);
        sprite->setPosition(step.design(at));
        sprite->setScale(data.layout.panelScale * step.baseScale);
        step.addChild(sprite, ChoiceScroller::kPanelDrawOrder);
        return sprite.get();
    };
    const ChoiceLayout& layout = data.layout;
    if (layout.categories) categoryPanel = panel("categoryPanel", layout.categoryPanelDesign);
    listPanel = panel("listPanel", layout.listPanelDesign);
    listPanel->setLocalZOrder(layout.panelDrawOrder);

    step.categoryButtons.clear();
    step.itemButtons.clear();
    for (int number = 1; layout.categories && number <= layout.categoryCount; ++number) {
        engine::ButtonPtr button = engine::Button::create(category(number).buttonPicture);
        // A button that cannot be made leaves its place in categoryButtons null but shortens the
        // step's list: without button 2, step.categoryButtons[1] is category 3.
        if (!button) continue;
        button->setName(numbered("categoryButtons%d", number));
        button->setScale(1.0f);
        button->setTag(number);
        // The callback holds this scroller's address, so the scroller must live as long as its
        // buttons can be pressed.
        button->setClickCallback([this](engine::Node* sender) { btnAction(sender); });
        categoryPanel->addChild(button);
        button->setPosition(layout.categoryButtonAt[static_cast<std::size_t>(number - 1)]);
        categoryButtons[static_cast<std::size_t>(number)] = button.get();
        step.categoryButtons.push_back(button.get());
    }

    const engine::Size panelSize = listPanel->getContentSize();
    engine::ScrollViewPtr list = engine::ScrollView::create();
    list->setName("itemScroll");
    list->setDirection(engine::ScrollView::Direction::Vertical);
    list->setPosition(layout.listAt);
    list->setTouchEnabled(true);
    const bool ownView = layout.viewSize.width > 0 && layout.viewSize.height > 0;
    list->setContentSize(ownView ? layout.viewSize : engine::Size{panelSize.width, panelSize.height - kViewHeightLess});
    list->setBounceEnabled(true);
    list->setInnerContainerSize({ownView ? layout.viewSize.width : panelSize.width + 1, category(1).innerHeight});
    listPanel->addChild(list);
    list->setScrollBarEnabled(false);
    // Set before buildThumbs, which adds the thumbnails to it.
    itemScroll = list.get();
    step.itemScroll = itemScroll;

    buildThumbs(1, true);
    const ChoiceCategory& first = category(1);
    // With categories, the first list starts higher than after a press.
    const float firstY = layout.categories ? kSetUpFirstY : first.firstY;
    std::vector<engine::Button*>& thumbs = itemThumbs[1];
    // Rows go by place in the vector, not by item number: if item 3 could not be created, item 4
    // takes the third row and no gap is left.
    for (std::size_t k = 0; k < thumbs.size(); ++k)
        thumbs[k]->setPosition(first.x, firstY - first.stepY * static_cast<float>(k));
    if (!layout.categories) step.itemButtons.assign(thumbs.begin(), thumbs.end());
}

float ChoiceScroller::thumbWidth(int number) const {
    return (listPanel ? listPanel->getContentSize().width : 0.0f) + category(number).widthExtra;
}

// The thumbnails of a category with their badges. At set-up the badges of items already
// unlocked start hidden; in a list built later they all start visible, and the next frame's
// poll hides the unlocked ones.
void ChoiceScroller::buildThumbs(int number, bool badgesByKey) {
    const ChoiceCategory& row = category(number);
    std::vector<engine::Button*>& thumbs = itemThumbs[static_cast<std::size_t>(number)];
    const PickHandler& handler = handlers_[static_cast<std::size_t>(number - 1)];
    for (int item = 1; item <= row.itemCount; ++item) {
        engine::ButtonPtr thumb = engine::Button::create(numbered(row.thumbPicture, item));
        if (!thumb) continue;
        // Category 2, item 5 gets tag 205; in a single list item 5 is just 5.
        const int tag = tagBase(number) + item;
        thumb->setName(numbered(data_->layout.categories ? "itemThumbs%d" : "itemButtons%d", tag));
        thumb->setTag(tag);
        thumb->setScale(row.thumbScale);
        thumb->setClickCallback(handler);
        itemScroll->addChild(thumb);
        if (data_->layout.rowWideThumbs) thumb->setContentSize({thumbWidth(number), kThumbHeight});
        thumbs.push_back(thumb.get());

        const int videoItem = video_lock::videoItemNumber(row.locks, tag);
        // Zero means the item has no video lock and so needs no badge; its thumbnail is already in
        // the list by now.
        if (videoItem == 0) continue;
        engine::SpritePtr badge = engine::Sprite::create(video_lock::kItemBadgePicture);
        if (!badge) continue;
        badge->setName(numbered("videoBadges%d", videoItem));
        badge->setPosition(data_->layout.badgeAt);
        badge->setScale(row.badgeScale);
        thumb->addChild(badge, kBadgeDrawOrder);
        if (badgesByKey && video_lock::isUnlocked(videoItem)) badge->setVisible(false);
        step_->videoBadges[videoItem] = badge.get();
    }
}

// Pressing the current category again lays its list out afresh and scrolls it to the top. For
// category 1 the first press also moves the first row from the set-up height of 845 to its own
// firstY, 825 for the fruit toppings.
void ChoiceScroller::btnAction(engine::Node* sender) {
    if (!sender || !step_ || !itemScroll) return;
    kitchen::playOnce(kClick);
    const int number = sender->getTag();
    if (number < 1 || number > data_->layout.categoryCount) return;
    currentCategory = number;
    auto& built = step_->categoryListBuilt;
    if (!built[static_cast<std::size_t>(number)]) {
        built[static_cast<std::size_t>(number)] = true;
        // Category 1 was built at set-up; building it again would double its thumbnails.
        if (number != 1) buildThumbs(number, false);
    }

    // This hides the chosen category too; the loop further down shows it again. The lists lie over
    // one another in one container, so hidden thumbnails are disabled as well and cannot take a
    // tap meant for the list on top.
    for (int other = 1; other <= 3; ++other) {
        if (other != 1 && !built[static_cast<std::size_t>(other)]) continue;
        for (engine::Button* thumb : itemThumbs[static_cast<std::size_t>(other)]) {
            thumb->setVisible(false);
            thumb->setEnabled(false);
        }
    }

    const ChoiceCategory& row = category(number);
    // The lists differ in height, 880 for the fruit toppings and 1155 for the other two, and
    // firstY is measured within that height, so the container is resized along with the rows.
    itemScroll->setInnerContainerSize({listPanel->getContentSize().width + 1, row.innerHeight});
    const std::vector<engine::Button*>& thumbs = itemThumbs[static_cast<std::size_t>(number)];
    for (std::size_t k = 0; k < thumbs.size(); ++k) {
        thumbs[k]->setPosition(row.x, row.firstY - row.stepY * static_cast<float>(k));
        thumbs[k]->setVisible(true);
        thumbs[k]->setEnabled(true);
    }
    itemScroll->scrollToTop(kScrollToTopSeconds, false);
}

// `number` must be the category the thumbnail belongs to, because the item is found by subtracting
// that category's base: tag 205 gives 205 - 200 = 5 for category 2, but 105 for category 1. The
// result is also 0 for a null sender, before build, and for a category outside 1 to 3, so callers
// choose nothing on 0.
int ChoiceScroller::unlockedPick(int number, engine::Node* sender) {
    if (!sender || !step_ || number < 1 || number > 3) return 0;
    if (data_->pickSound) kitchen::playOnce(data_->pickSound);
    const int tag = sender->getTag();
    const int videoItem = video_lock::videoItemNumber(category(number).locks, tag);
    LevelFrame* step = step_;
    if (videoItem != 0 && videoOffered()) return 0;  // one offer at a time
    if (video_lock::offerVideoIfLocked(step, videoItem, tag, [step](bool on) { step->TouchStatus(on); })) return 0;
    return tag - tagBase(number);
}

bool ChoiceScroller::videoOffered() const {
    return video_lock::offerOpen(step_);
}

void ChoiceScroller::touchesOn() {
    if (step_ && !videoOffered()) step_->TouchStatus(true);
}
