#pragma once
#include <array>
#include <functional>

#include "engine/geometry.h"
#include "engine/sprite.h"
#include "levels/frame/level_frame.h"
#include "levels/kitchen/tool_handover.h"

// Eggs cracked by a tap (egg-muffin step 1): three eggs lie in a tray; the player drags one
// onto the bowl, where it waits whole, and a tap on it cracks it: it hops, slides to its
// crack point and plays its cracking frames, and the cracked egg shows in the bowl. One egg
// at a time: a tray egg is taken only while nothing is held and no egg waits in the bowl. An
// egg released away from the bowl flies back to its slot. The hand-over's phaseCount counts
// the eggs placed so far (1 to 3) and picks the crack point.
namespace kitchen {

constexpr int kTrayEggs = 3;

struct EggCrackRow {
    engine::Vec2 waitAt;                          // bowl node point where every placed egg waits
    std::array<engine::Vec2, kTrayEggs> crackAt;  // bowl node points, by egg number
    std::array<engine::Vec2, kTrayEggs> trayAt;   // design points the eggs fly back to, by slot
    engine::Vec2 waitingHint;                     // design point of the hand over the waiting egg
    engine::Vec2 farAway;                         // design point a flown-back egg is parked at
};

struct EggCrackParts {
    engine::Sprite* bowl = nullptr;      // bowlBack: the crack test runs in its node space
    engine::Sprite* tray = nullptr;      // the pick-up test runs in its node space
    std::array<engine::Sprite*, kTrayEggs> trayEggs{};
    engine::Sprite* heldEgg = nullptr;   // follows the finger; tag 10 while an egg waits in the bowl
    engine::Sprite* crackEgg = nullptr;  // the waiting and cracking egg in the bowl
    std::array<engine::Sprite*, kTrayEggs> crackedEggs{};
};

class EggCrack {
public:
    // `pickUp` is the step's pick-up (click, hand on the bowl), `handIndication` its hint,
    // `cracked` runs after each crack with the number of eggs cracked so far.
    void attach(LevelFrame& step, ToolHandOver& handOver, const EggCrackRow& row, const EggCrackParts& parts,
                std::function<void()> pickUp, std::function<void()> handIndication, std::function<void(int)> cracked);

    // Touch began: the waiting egg cracks when the touch (in the bowl's space) lies on it.
    bool tapCrack(engine::Vec2 inBowl);
    // Touch began: the tray egg under the touch (in the tray's space) is taken, if it may be.
    bool pickUp(engine::Vec2 inTray);
    // Touch moved while an egg is held: it follows the finger and is placed once it meets the
    // drop target. True when placed.
    bool drag();
    // A release while an egg is held: it flies back to its slot.
    void release();

    int eggSlot = 1;  // the tray slot (1 to 3) of the egg in hand

    static constexpr float kCrackFrameSeconds = 0.2f;

private:
    void place();
    engine::Sprite* trayEgg(int slot) const;

    LevelFrame* step_ = nullptr;
    ToolHandOver* handOver_ = nullptr;
    const EggCrackRow* row_ = nullptr;
    EggCrackParts parts_;
    std::function<void()> pickUp_;
    std::function<void()> handIndication_;
    std::function<void(int)> cracked_;
};

}  // namespace kitchen
