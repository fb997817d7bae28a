#pragma once
#include <array>
#include <memory>

#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/render_texture.h"
#include "levels/kitchen/gas_stove.h"
#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/rub_reveal.h"
#include "levels/kitchen/tongs_fry.h"

// Fried-egg step 1: pick a mould, butter the pan, fry the egg and bacon, plate it.
// The step opens with the mould board instead of a recipe note: six moulds, three of them
// behind rewarded videos. Then fourteen tasks on one kitchen, counted by taskNumber; what the
// finger carries is heldItem. The frame (menu bar, notes popup, sounds, bursts, poll,
// hand-over) is LevelFrame's; the kitchen of the step is built here.
class FryEgg_Level1 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "FryEgg_Level1";
    static std::shared_ptr<engine::Scene> createScene();
    static const kitchen::StoveRow kStove;
    static const kitchen::TongsRow kTongs;
    FryEgg_Level1();
    ~FryEgg_Level1() override;

    // taskNumber: what the player does now.
    enum Task {
        kChooseMould = 0,
        kStoveOn = 1,
        kBringButter = 2,
        kGrease = 3,
        kCrackEgg = 4,
        kSalt = 5,
        kPepper = 6,
        kLiftMould = 7,
        kSpoonEgg = 8,
        kLetGoSpoon = 9,
        kStripsIn = 10,
        kFlipStrips = 11,
        kStripsToPlate = 12,
        kStoveOff = 13,
        kDone = 14,
    };
    // heldItem: what the finger carries.
    enum Held {
        kNothing = -1,
        kButterPlateHeld = 1,
        kButterHeld = 2,
        kEggHeld = 3,
        kSaltHeld = 4,
        kPepperHeld = 5,
        kSpoonHeld = 6,
        kTongsHeld = 7,
    };
    // The moulds locked behind a video, with their videoItemNumber.
    static constexpr std::array<int, 3> kLockedMoulds{2, 4, 6};

    void onTouchesBegan(const engine::Touches& touches) override;
    void onTouchesMoved(const engine::Touches& touches) override;
    void onTouchesEnded(const engine::Touches& touches) override;

    int taskNumber = kChooseMould;
    int heldItem = kNothing;
    engine::Vec2 touchPoint;
    engine::Vec2 homePos;

    // --- the mould board ---
    engine::Node* mouldBoard = nullptr;  // the mould choice; the frame buttons wait while it shows
    engine::Sprite* mouldPanel = nullptr;
    std::array<engine::Sprite*, 6> mouldChoices{};  // moulds 1 to 6

    // --- targets and the probe ---
    engine::Sprite* plateTarget = nullptr;
    engine::Sprite* panTarget = nullptr;
    engine::Sprite* toolTipDetector = nullptr;
    engine::Sprite* hintHand = nullptr;

    // --- the kitchen ---
    kitchen::GasStove stove;
    kitchen::PanGreasing greasing;  // greaseCheckPoints, greasedPointCount, snapshotTaken
    kitchen::TongsFry tongsFry;     // tongs, tongsItem, tongsArm
    engine::Sprite* panBack = nullptr;
    engine::Sprite* oilLayer = nullptr;
    std::array<engine::Sprite*, 2> panSlots{};
    engine::Sprite* panButter = nullptr;
    engine::Sprite* butterBlock = nullptr;
    engine::Sprite* panFront = nullptr;
    engine::Sprite* butterPlate = nullptr;
    engine::ProgressTimer* butterBar = nullptr;
    engine::Sprite* servingPlate = nullptr;
    std::array<engine::Sprite*, 2> plateSlots{};
    engine::Sprite* spoon = nullptr;
    engine::Sprite* rawPlate = nullptr;
    std::array<engine::Sprite*, 2> rawItems{};
    engine::Sprite* tongs = nullptr;
    engine::Sprite* mouldEgg = nullptr;
    engine::Sprite* panMould = nullptr;
    engine::Sprite* panMouldTop = nullptr;
    engine::Sprite* eggPlate = nullptr;
    engine::Sprite* wholeEgg = nullptr;
    engine::Sprite* saltShaker = nullptr;
    engine::ParticleSystem* saltParticle = nullptr;
    engine::Sprite* pepperShaker = nullptr;
    engine::ParticleSystem* pepperParticle = nullptr;
    engine::RenderTexture* snapshotTexture = nullptr;
    engine::Sprite* eraseBrush = nullptr;

protected:
    void addBeforeMenuBar() override;
    void addSprites() override;
    void startKitchen() override;
    void DelayTask(int stage) override;
    bool boardCoversButtons() const override { return mouldBoard && mouldBoard->isVisible(); }

private:
    void buildMouldBoard();
    void chooseMould();
    void buildChosenMould();
    bool tapKnob(const engine::Touches& touches);

    void dropButter();
    void greased();
    void crackEgg();
    void shake(engine::Sprite* shaker, engine::ParticleSystem* grains, const char* grainsPicture, bool pepper);
    void liftMould();
    void moveSpoon();
    void letGoSpoon();
    void grabTongs();
    void moveTongs();
    void putStripIn();
    void flipStrip();
    void plateStrip();
    bool passUnfinished() const;
    // A tool let go before its target: it goes home, then the hint at `hint` and the input.
    void sendHome(engine::Sprite* tool, engine::Vec2 hint);
    engine::Vec2 aboveTarget(const engine::Node* target, float rise) const;
    engine::Vec2 panBurstPoint() const;
};
