/*
 * Takes eggs one at a time from the tray to the bowl, where each waits whole until a tap cracks
 * it; an egg let go on the way flies back to its slot. The stage is kept in tags: the held egg is
 * marked from placing to cracking, which blocks the next pick-up, while a placed tray egg keeps
 * its mark. The touch point, the held flag and the count of placed eggs live in the hand-over
 * object, so attach must come first.
 */
#include "levels/kitchen/egg_crack.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/action.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace kitchen {

namespace {

constexpr int kEggWaits = kReadyTag;  // heldEgg: an egg waits in the bowl; a tray egg: placed
constexpr int kNoEggWaits = 0;
constexpr int kUnturnedHint = 0;
constexpr int kBobbing = 2;
constexpr float kFlyBack = 0.5f;

}  // namespace

// The step, the hand-over and the row are kept by address and must outlive the use of this object.
// The callbacks may be empty; each is tested before it is called.
void EggCrack::attach(LevelFrame& step, ToolHandOver& handOver, const EggCrackRow& row, const EggCrackParts& parts,
                      std::function<void()> pickUp, std::function<void()> handIndication,
                      std::function<void(int)> cracked) {
    step_ = &step;
    handOver_ = &handOver;
    row_ = &row;
    parts_ = parts;
    pickUp_ = std::move(pickUp);
    handIndication_ = std::move(handIndication);
    cracked_ = std::move(cracked);
}

// Slots count from 1. Any number outside the tray, such as 0, gives null, and a slot's own entry
// may be null too, so callers test the result.
engine::Sprite* EggCrack::trayEgg(int slot) const {
    return slot >= 1 && slot <= kTrayEggs ? parts_.trayEggs[static_cast<std::size_t>(slot - 1)] : nullptr;
}

bool EggCrack::pickUp(engine::Vec2 inTray) {
    if (!step_ || !parts_.heldEgg) return false;
    for (int slot = 1; slot <= kTrayEggs; ++slot) {
        engine::Sprite* egg = trayEgg(slot);
        if (!egg || !egg->getBoundingBox().containsPoint(inTray)) continue;
        // Passes over this egg instead of ending the search, as the point may also lie in a
        // neighbour's box.
        if (egg->getTag() == kEggWaits || handOver_->isToolHeld != 0 || parts_.heldEgg->getTag() != kNoEggWaits)
            continue;
        if (pickUp_) pickUp_();
        egg->setVisible(false);
        // Moved before it is shown, because release leaves it at the far-away point.
        parts_.heldEgg->setPosition(handOver_->touchPoint);
        parts_.heldEgg->setVisible(true);
        eggSlot = slot;
        return true;
    }
    return false;
}

// True only for the move that puts the egg in the bowl; the tag test keeps later moves from
// placing it twice.
bool EggCrack::drag() {
    if (!step_ || !parts_.heldEgg) return false;
    parts_.heldEgg->setPosition(handOver_->touchPoint);
    if (!handOver_->meetsTarget(parts_.heldEgg) || parts_.heldEgg->getTag() == kEggWaits) return false;
    place();
    return true;
}

// The egg waits whole in the bowl, always at the same point, until a tap cracks it.
void EggCrack::place() {
    parts_.heldEgg->setTag(kEggWaits);
    if (engine::Sprite* egg = trayEgg(eggSlot)) egg->setTag(kEggWaits);
    handOver_->isToolHeld = 0;
    handOver_->hideHint();
    step_->TouchStatus(false);
    // Numbers the eggs in the order placed, not by slot. With the count at 0, an egg from slot 5
    // becomes number 1, and tapCrack takes crackAt[0] and crackedEggs[0] for it.
    ++handOver_->phaseCount;
    parts_.heldEgg->setVisible(false);
    parts_.crackEgg->setPosition(row_->waitAt);
    // An earlier crack leaves this sprite hidden on its fifth frame, so picture and visibility are
    // set again.
    parts_.crackEgg->setTexture("omlate_egg_ani1.png");
    parts_.crackEgg->setVisible(true);
    LevelFrame* step = step_;
    ToolHandOver* handOver = handOver_;
    const engine::Vec2 hint = step->design(row_->waitingHint);
    step->runAction(engine::sequence(
        engine::delayTime(0.3f),
        engine::callFunc([step, handOver, hint] { step->ArrowMove(handOver->hintHand, hint, kUnturnedHint, kBobbing); }),
        engine::callFunc([step] { step->TouchStatus(true); })));
}

bool EggCrack::tapCrack(engine::Vec2 inBowl) {
    if (!step_ || !parts_.heldEgg || parts_.heldEgg->getTag() != kEggWaits) return false;
    if (!parts_.crackEgg->getBoundingBox().containsPoint(inBowl)) return false;
    const int count = handOver_->phaseCount;
    // Checked before anything changes, as count - 1 is the index into crackAt and crackedEggs.
    if (count < 1 || count > kTrayEggs) return false;
    step_->TouchStatus(false);
    parts_.heldEgg->setTag(kNoEggWaits);
    handOver_->hideHint();
    playOnce("crack_egg.mp3");

    engine::Sprite* egg = parts_.crackEgg;
    const auto at = static_cast<std::size_t>(count - 1);
    // Three sequences run on the egg at once: a hop in place until 0.5 s and the move until 1 s,
    // the frames from 0.5 s, and the hiding at 1.5 s, when the cracked egg shows.
    egg->runAction(engine::sequence(engine::jumpTo(0.5f, egg->getPosition(), 50, 1), engine::moveTo(0.5f, row_->crackAt[at])));
    std::vector<std::string> frames;
    for (int frame = 1; frame <= 5; ++frame) frames.push_back("omlate_egg_ani" + std::to_string(frame) + ".png");
    egg->runAction(engine::sequence(engine::delayTime(0.5f), engine::animate(frames, kCrackFrameSeconds)));
    egg->runAction(engine::sequence(engine::delayTime(1.5f), engine::hide()));
    if (engine::Sprite* cracked = parts_.crackedEggs[at])
        cracked->runAction(engine::sequence(engine::delayTime(1.5f), engine::show()));
    // Runs at the tap, not at the end of the animation, and with the input still off; a callback
    // that needs the cracked egg in sight must wait out the 1.5 s itself.
    if (cracked_) cracked_(count);
    return true;
}

void EggCrack::release() {
    if (!step_ || !parts_.heldEgg) return;
    handOver_->letGo();
    step_->DelaySound(99);
    // With eggSlot at 0 the index wraps from -1 to a huge value, which the size test rejects.
    const auto slot = static_cast<std::size_t>(eggSlot - 1);
    if (slot >= row_->trayAt.size()) return;
    std::vector<engine::ActionPtr> back{engine::moveTo(kFlyBack, step_->design(row_->trayAt[slot])), engine::hide(),
                                        engine::moveTo(0, step_->design(row_->farAway))};
    if (handIndication_) back.push_back(engine::callFunc(handIndication_));
    parts_.heldEgg->runAction(engine::sequence(back));
    // The tray egg reappears at 0.5 s, the moment the held one arrives and hides.
    if (engine::Sprite* egg = trayEgg(eggSlot)) egg->runAction(engine::sequence(engine::delayTime(kFlyBack), engine::show()));
}

}  // namespace kitchen
