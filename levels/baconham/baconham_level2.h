#pragma once
#include <array>
#include <memory>

#include "engine/progress_timer.h"
#include "levels/kitchen/gas_stove.h"
#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/rub_reveal.h"
#include "levels/kitchen/tongs_fry.h"

// Bacon-and-ham step 2: light the stove, tip the butter plate over the pan, rub the butter
// over the pan until it is greased, then fry three ham slices one after the other in the one
// frying place (in, flip, onto the serving plate), put the stove out; Next leads to step 3.
class BaconHam_Level2 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "BaconHam_Level2";
    static std::shared_ptr<engine::Scene> createScene();
    static const kitchen::StoveRow kStove;
    static const kitchen::TongsRow kTongs;
    BaconHam_Level2();
    ~BaconHam_Level2() override;

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    // The greasing snapshot and its erase (levels/kitchen/rub_reveal.h).
    void GeneratingRenderTexture();
    void drawTextureRendering();

    // 0 stove on, 1 butter plate, 2 greasing, 3 slice in, 4 flip, 5 to the plate, 6 stove off, 7 Next.
    int taskNumber = 0;
    int heldItem = -1;  // 1 the butter plate, 2 the butter, 3 the tongs
    engine::Vec2 touchPoint;
    engine::Vec2 homePos;

    kitchen::GasStove stove;
    kitchen::PanGreasing greasing;  // greaseCheckPoints, greasedPointCount, snapshotTaken
    kitchen::TongsFry tongsFry;     // tongs, tongsItem, tongsArm
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* plateTarget = nullptr;
    engine::Sprite* panTarget = nullptr;
    engine::Sprite* toolTipDetector = nullptr;
    engine::Sprite* panBack = nullptr;
    engine::Sprite* oilLayer = nullptr;
    engine::Sprite* panSlot = nullptr;
    engine::Sprite* panButter = nullptr;
    engine::Sprite* butterBlock = nullptr;
    engine::Sprite* panFront = nullptr;
    engine::Sprite* butterPlate = nullptr;
    engine::ProgressTimer* butterBar = nullptr;
    engine::Sprite* servingPlate = nullptr;
    std::array<engine::Sprite*, 3> plateSlots{};
    engine::Sprite* rawPlate = nullptr;
    std::array<engine::Sprite*, 3> rawItems{};
    engine::Sprite* tongs = nullptr;
    engine::Sprite* eraseBrush = nullptr;
    engine::RenderTexture* snapshotTexture = nullptr;

protected:
    void addSprites() override;
    void startKitchen() override;
    void runOwnStartHook() override;
    void DelayTask(int stage) override;

private:
    void grabTongs();
    void dropButter();
    void greased();
    void putSliceIn();
    void flipSlice();
    void plateSlice(std::size_t plateSlot);
    bool passUnfinished() const;
    engine::Vec2 panBurstPoint(float offsetX) const;
};
