#pragma once
#include <array>
#include <functional>
#include <vector>

#include "app/video_lock.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

namespace kitchen {
class KitchenStep;
}  // namespace kitchen

// The choice scroller: a "grid.png" panel with a vertical list of thumbnail buttons. With
// categories (the omelet's steps), a left panel holds three category buttons and the right one
// the list of the current category: the first category's list is built at set-up, the others
// on their first press. With a single list (the juice steps), one panel that the step slides
// in and out holds one list. A tap on a thumbnail chooses it, except on a video-locked item
// (every second one), where it offers the rewarded video. The step's per-frame poll unlocks
// the badges it finds in the step's videoBadges.
//
// The scroller fills the step's choice-list slots (itemScroll, categoryButtons, itemButtons,
// videoBadges, categoryListBuilt) and names its nodes after their members: "categoryPanel",
// "listPanel", "categoryButtons1".."categoryButtons3", "itemScroll", "itemThumbs<tag>" (tag
// 100 x category + item; single list: "itemButtons<item>", tag = item) and
// "videoBadges<videoItemNumber>".

// One category of a step: its button, thumbnails, their lock and their layout, in the list's
// node units.
struct ChoiceCategory {
    const char* buttonPicture;
    const char* thumbPicture;  // printf format with the item number
    int itemCount;
    float thumbScale;
    float widthExtra;          // added to the panel's width for the thumbnails' content width
    float x;
    float firstY;              // of item 1, after a press (at set-up category 1 uses kSetUpFirstY)
    float stepY;
    float innerHeight;
    video_lock::LockedList locks;
    float badgeScale;
};

// Where the panels, the list and the badges lie. The defaults are the two panels with
// categories; a single list gives its own.
struct ChoiceLayout {
    bool categories = true;               // false: one list (category 1), no category panel
    engine::Vec2 listPanelDesign{952, 309};  // design point of the list's panel
    int panelDrawOrder = 11;
    engine::Vec2 listAt{0, 18};           // the list in its panel
    engine::Size viewSize{};              // zero: the panel's width by its height less 35
    engine::Vec2 badgeAt{55, 30};         // a badge in its thumbnail
    bool rowWideThumbs = true;            // thumbnails take the row's width and 110 of height
    // The category panel's design point at set-up (off-screen where a task slides the panels
    // in), the panels' scale (x baseScale), and the category buttons in the left panel's units.
    engine::Vec2 categoryPanelDesign{73, 309};
    float panelScale = 1.0f;
    int categoryCount = 3;
    std::array<engine::Vec2, 3> categoryButtonAt{{{61, 356}, {61, 215}, {61, 90}}};
};

struct ChoiceScrollerData {
    std::array<ChoiceCategory, 3> categories;  // categories 1, 2, 3 (a single list: only 1)
    const char* pickSound;                     // played by every pick, before the lock test; or null
    ChoiceLayout layout = {};
};

// The toppings of omelet step 3 and croissant step 3 (fruit, vegetable, meat; the same locks).
const ChoiceScrollerData& toppingChoices();


class ChoiceScroller {
public:
    // A thumbnail's click: the step's pick handler of the category (FruitChange, PlateChange, ...).
    using PickHandler = std::function<void(engine::Node* sender)>;

    static constexpr float kSetUpFirstY = 845.0f;  // category 1's first row before any press
    static constexpr float kViewHeightLess = 35.0f;
    static constexpr int kBadgeDrawOrder = 10;
    static constexpr int kPanelDrawOrder = 11;

    ChoiceScroller() = default;
    ChoiceScroller(const ChoiceScroller&) = delete;
    ChoiceScroller& operator=(const ChoiceScroller&) = delete;

    // Builds the panels, the category buttons, the list with category 1's thumbnails and
    // badges (hidden for items already unlocked) on `step`; currentCategory is 1.
    void build(kitchen::KitchenStep& step, const ChoiceScrollerData& data, std::array<PickHandler, 3> handlers);
    // A single list: its panel and list with the items of category 1 at their rows.
    void build(kitchen::KitchenStep& step, const ChoiceScrollerData& data, PickHandler handler) {
        build(step, data, {std::move(handler), PickHandler{}, PickHandler{}});
    }

    // The category buttons' click (the sender's tag is the category).
    void btnAction(engine::Node* sender);
    // The start of every pick handler of `category`: the pick sound, then the lock test. The
    // item number to choose (the sender's tag - 100 x category), or 0 when the item is locked
    // and its video has been offered instead.
    int unlockedPick(int category, engine::Node* sender);
    // The step's input back on, unless a video offer is open: its close (or the unlock that
    // removes it) turns the input on itself, and nothing may be chosen under it.
    void touchesOn();
    bool videoOffered() const;

    int currentCategory = 1;
    engine::Sprite* categoryPanel = nullptr;
    engine::Sprite* listPanel = nullptr;
    engine::ScrollView* itemScroll = nullptr;
    std::array<engine::Button*, 4> categoryButtons{};           // [category]
    std::array<std::vector<engine::Button*>, 4> itemThumbs{};  // [category][item - 1]

private:
    void buildThumbs(int category, bool badgesByKey);
    const ChoiceCategory& category(int number) const { return data_->categories[static_cast<std::size_t>(number - 1)]; }
    float thumbWidth(int number) const;
    int tagBase(int number) const { return data_->layout.categories ? 100 * number : 0; }

    kitchen::KitchenStep* step_ = nullptr;
    const ChoiceScrollerData* data_ = nullptr;
    std::array<PickHandler, 3> handlers_;
};
