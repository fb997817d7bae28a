#pragma once
#include <array>
#include <memory>

#include "levels/kitchen/gas_stove.h"
#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/tongs_fry.h"

// Bacon-and-ham step 1: light the stove, put three bacon strips into the pan with the tongs,
// flip them, carry them to the serving plate, put the stove out; Next leads to step 2.
// Places a, b, c run from top to bottom; the strips go in, are flipped and plated in the
// order c, b, a, and leave the raw plate in the order a, b, c.
class BaconHam_Level1 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "BaconHam_Level1";
    static std::shared_ptr<engine::Scene> createScene();
    static const kitchen::StoveRow kStove;
    static const kitchen::TongsRow kTongs;
    BaconHam_Level1();
    ~BaconHam_Level1() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    // 0 stove on, 1 strips into the pan, 2 flipping, 3 strips to the plate, 4 stove off, 5 done.
    int taskNumber = 0;
    int heldItem = -1;  // 7: the tongs
    engine::Vec2 touchPoint;

    kitchen::GasStove stove;
    kitchen::TongsFry tongsFry;  // tongs, tongsItem, tongsArm
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* plateTarget = nullptr;
    engine::Sprite* panTarget = nullptr;
    engine::Sprite* toolTipDetector = nullptr;
    engine::Sprite* panBack = nullptr;
    std::array<engine::Sprite*, 3> panSlots{};  // a, b, c
    engine::Sprite* panFront = nullptr;
    engine::Sprite* servingPlate = nullptr;
    std::array<engine::Sprite*, 3> plateSlots{};
    engine::Sprite* rawPlate = nullptr;
    std::array<engine::Sprite*, 3> rawItems{};
    engine::Sprite* tongs = nullptr;

protected:
    void addSprites() override;
    void runOwnStartHook() override;
    void DelayTask(int stage) override;

private:
    void grabTongs();
    void putStripIn(std::size_t slot);
    void flipStrip(std::size_t slot);
    void plateStrip(std::size_t slot);
    bool passUnfinished() const;
    engine::Vec2 panBurstPoint(float offsetX) const;
};
