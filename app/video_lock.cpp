/*
 * Turns a tapped thing into an item number and gates it on one stored flag per item.
 * offerVideoIfLocked leaves the number in gameState, rewardWatchedVideo reads it back to set the
 * flag, and videoUnlockPoll finds the flag on a later pass. The reward itself touches no node; a
 * badge still visible on an unlocked item marks the work left for the poll.
 */
#include "app/video_lock.h"

#include "app/dish_table.h"
#include "app/game_state.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "popups/ring_alert_extra.h"

namespace video_lock {
namespace {

// One row per run of locked things: tags firstTag, firstTag + tagStep, ... map to
// firstItem, firstItem + 1, ...
struct LockedRun {
    LockedList list;
    int firstTag;
    int tagStep;
    int count;
    int firstItem;
};

// Tags repeat between lists, so a tag means nothing without its list: 102 is item 1, 15 or 501.
constexpr LockedRun kItemTable[] = {
    {LockedList::FruitToppings, 102, 2, 4, 1},
    {LockedList::VegetableToppings, 202, 2, 5, 5},
    {LockedList::MeatToppings, 302, 2, 5, 10},
    {LockedList::OmeletPlates, 102, 2, 4, 15},
    {LockedList::OmeletGlasses, 202, 2, 4, 19},
    {LockedList::OmeletSpoons, 302, 2, 3, 23},
    {LockedList::EggMoulds, 2, 2, 3, 31},
    {LockedList::Straws, 2, 2, 4, 51},
    {LockedList::Fruits, 2, 2, 4, 61},
    {LockedList::CroissantPlates, 102, 2, 4, 501},
    {LockedList::CroissantSauces, 202, 2, 4, 505},
};

}  // namespace

int videoItemNumber(LockedList list, int tag) {
    if (list == LockedList::Dishes) {
        const Dish* dish = dishByTag(tag);
        return dish ? dish->videoItemNumber : 0;
    }
    for (const LockedRun& run : kItemTable) {
        if (run.list != list) continue;
        const int offset = tag - run.firstTag;
        // VegetableToppings tag 206 has offset 4, index 2, item 7; 205 fails the step and 212 the
        // count. Without the sign test, tag 200 would pass as item 4.
        if (offset >= 0 && offset % run.tagStep == 0 && offset / run.tagStep < run.count)
            return run.firstItem + offset / run.tagStep;
    }
    return 0;
}

bool isUnlocked(int item) { return engine::store().getBool(stored_keys::playVideo(item)); }

std::shared_ptr<engine::Sprite> createBadge(int item, const char* picture) {
    std::shared_ptr<engine::Sprite> badge = engine::Sprite::create(picture);
    if (!badge) return nullptr;
    badge->setName("videoLock");
    badge->setVisible(!isUnlocked(item));
    return badge;
}

bool offerVideoIfLocked(engine::Node* screenLayer, int item, int tag, const TouchSwitch& touchStatus, TagLog tagLog) {
    if (item <= 0 || isUnlocked(item)) return false;
    if (tagLog == TagLog::Write) engine::log("Tag=%d", tag);
    gameState.requestVideoItemIndex = item;
    if (touchStatus) touchStatus(false);
    RingAlertExtra::open(screenLayer, RingAlertExtra::videoOfferPopup);
    return true;
}

bool offerOpen(const engine::Node* screenLayer) {
    return screenLayer && screenLayer->getChildByTag(RingAlertExtra::videoOfferTag) != nullptr;
}

void rewardWatchedVideo() {
    // No item is passed in, so the latest locked tap decides which one unlocks.
    engine::store().setBool(stored_keys::playVideo(gameState.requestVideoItemIndex), true);
    engine::store().setBool(stored_keys::V4VC_VideoAdd, true);
}

void videoUnlockPoll(engine::Node* screenLayer, const std::vector<LockedBadge>& badges, const TouchSwitch& touchStatus) {
    for (const LockedBadge& locked : badges) {
        if (!isUnlocked(locked.videoItemNumber)) continue;
        // The hidden badge makes this run once per unlock; otherwise every pass would close
        // another item's offer and turn input back on.
        if (!locked.badge || !locked.badge->isVisible()) continue;
        locked.badge->setVisible(false);
        if (screenLayer) screenLayer->removeChildByTag(RingAlertExtra::videoOfferTag);
        if (touchStatus) touchStatus(true);
    }
}

}  // namespace video_lock
