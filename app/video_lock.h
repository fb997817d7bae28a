#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"

// Things locked behind a rewarded video for one run: four dishes and every second item of
// the choice lists of seven steps. A locked thing carries a badge; a tap on it offers the
// video instead of choosing it; the host's reward stores the item's key, and the screen's
// per-frame poll then hides the badge, closes the offer and turns its input back on. Every
// launch locks everything again. The screens apply this with their own items and pictures.
namespace video_lock {

// The lists with locked things; the item number of a thing follows from its list and tag.
enum class LockedList {
    FruitToppings,      // omelet step 3, croissant step 3 (shared): tags 102..108 -> 1..4
    VegetableToppings,  // same steps: 202..210 -> 5..9
    MeatToppings,       // same steps: 302..310 -> 10..14
    OmeletPlates,       // omelet step 4: 102..108 -> 15..18
    OmeletGlasses,      // omelet step 4: 202..208 -> 19..22
    OmeletSpoons,       // omelet step 4: 302..306 -> 23..25
    EggMoulds,          // fried-egg step 1, by mould (selectedShape): 2, 4, 6 -> 31..33
    Straws,             // juice step 3: 2, 4, 6, 8 -> 51..54
    Fruits,             // juice step 1: 2, 4, 6, 8 -> 61..64
    CroissantPlates,    // croissant step 5: 102..108 -> 501..504
    CroissantSauces,    // croissant step 5: 202..208 -> 505..508
    Dishes,             // dish selection, by the dish button's tag: the dish table's video items
};

// The videoItemNumber of the thing with `tag` in `list`; 0 when that tag is not locked there.
int videoItemNumber(LockedList list, int tag);

// The item's key "V4VC_PlayVideo%d" is true (absent reads as locked).
bool isUnlocked(int videoItemNumber);

// Badge pictures: on the dish buttons, and in the step lists.
constexpr const char* kDishBadgePicture = "video_bigbtn.png";
constexpr const char* kItemBadgePicture = "video_btn.png";

// A badge (`videoLock`) for the item: visible unless the item is unlocked. Null when the
// picture cannot be read. The screen places it on its thing (and may rename it after its
// own member).
std::shared_ptr<engine::Sprite> createBadge(int videoItemNumber, const char* picture);

// Switches the screen's touches and menu (its TouchStatus).
using TouchSwitch = std::function<void(bool on)>;

enum class TagLog { Write, Skip };  // the egg-mould board writes no "Tag=%d"

// A tap on a lockable thing. Unlocked (or item 0): false, and the screen chooses the thing as
// usual. Locked: logs "Tag=%d", stores requestVideoItemIndex, turns the screen's input off,
// opens the video offer on `screenLayer` (z 55, tag 555) and returns true: the thing is not
// chosen.
bool offerVideoIfLocked(engine::Node* screenLayer, int videoItemNumber, int tag, const TouchSwitch& touchStatus,
                        TagLog tagLog = TagLog::Write);

// The video offer (tag 555) is open on `screenLayer`.
bool offerOpen(const engine::Node* screenLayer);

// The host reported a watched rewarded video (frame thread): the item in
// requestVideoItemIndex unlocks, and "V4VC_VideoAdd" is stored true.
void rewardWatchedVideo();

// A badge the poll watches, with its item.
struct LockedBadge {
    int videoItemNumber = 0;
    engine::Node* badge = nullptr;
};

// The per-frame poll, over the screen's badges in the order given (ascending item numbers;
// a step passes a category's badges only once that list is built). For each unlocked item
// whose badge is still visible: hide the badge, remove the video offer (tag 555) from
// `screenLayer` if it is open, and turn the screen's input back on.
void videoUnlockPoll(engine::Node* screenLayer, const std::vector<LockedBadge>& badges,
                     const TouchSwitch& touchStatus);

}  // namespace video_lock
