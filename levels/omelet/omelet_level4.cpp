/*
 * Lays the table around the omelet made in step 3. A pick in the scroller reaches PlateChange,
 * GlassChange or SpoonChange, which stores the item in gameState, swaps the texture and calls
 * choose; choose sparkles on the changed picture and reveals Next once two different categories
 * have been used. Step 5 loads its omelet through the static decoratedOmelet as well, so both
 * steps show the same one.
 */
#include "levels/omelet/omelet_level4.h"

#include <cstdio>
#include <string>

#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/step_registry.h"
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/next_reveal.h"
#include "levels/omelet/omelet_dish.h"

namespace {

using scene_helpers::numbered;


using namespace step_rows;
using namespace omelet_dish;

const StepData kFrame{
    setUp(kPlainBackground, kNotShifted, B::Hidden, P::Admob, false, Off::Never),
    bar(10, kNext, 595, 590, false),
    {"omelete_note.png", 5, xs(246), kOmeletY, kAllTicks, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStep("Omelet_Level5"), false, none},
    {open1(), close2()},
    noDrag,
    {success(Burst::Sparkle, Voice::Throttled), revealFirework, {}},
    StartHook::None};

const kitchen::StepSetUp kKitchen{0, false, {}, kitchen::PickerSwitch::ScrollThenCategories, {{15, 18, 1}, {19, 22, 2}, {23, 25, 3}}};

const StepRegistration registered{{Omelet_Level4::kName, "onOmeletLevel4", 1, 4, &Omelet_Level4::createScene}};

}  // namespace

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The rows are categories 1, 2 and 3, and the handlers passed to build follow the same order.
const ChoiceScrollerData& Omelet_Level4::tableware() {
    static const ChoiceScrollerData data{
        {{{"BT_plate.png", "omalte_thumb%d.png", 8, 0.8f, 0.0f, 65, 825, 110, 880, video_lock::LockedList::OmeletPlates, 1.0f},
          {"BT_glass.png", "omalte_glass_thumb%d.png", 8, 0.9f, 0.0f, 60, 900, 120, 960, video_lock::LockedList::OmeletGlasses, 1.0f},
          {"BT_spoon.png", "omalte_spoon%d.png", 6, 0.5f, 0.0f, 60, 605, 110, 660, video_lock::LockedList::OmeletSpoons, 1.3f}}},
        nullptr};
    return data;
}

std::shared_ptr<engine::Scene> Omelet_Level4::createScene() { return createStepScene<Omelet_Level4>(); }

Omelet_Level4::Omelet_Level4() : KitchenStep(kName, kFrame, kKitchen) {}

Omelet_Level4::~Omelet_Level4() = default;

engine::SpritePtr Omelet_Level4::decoratedOmelet(float baseScale) {
    const std::string path = engine::files().writablePath() + kDecoratedOmeletFile;
    // Loaded past the texture cache because every play writes to the same path, and a cached copy
    // could be an earlier play's omelet.
    if (engine::TexturePtr picture = engine::loadTextureUncached(path)) {
        if (engine::SpritePtr sprite = engine::Sprite::createWithTexture(picture)) return sprite;
    }
    engine::log("No decorated omelet to show; the plain omelet stands in");
    engine::SpritePtr plain = engine::Sprite::create("omalte_final_omlate1.png");
    // An empty sprite instead of null lets steps 4 and 5 name and place the result without a test.
    if (!plain) return engine::Sprite::createEmpty();
    plain->setScale(baseScale);
    return plain;
}

void Omelet_Level4::addSprites() {
    scroller.build(*this, tableware(),
                   {[this](engine::Node* sender) { PlateChange(sender); },
                    [this](engine::Node* sender) { GlassChange(sender); },
                    [this](engine::Node* sender) { SpoonChange(sender); }});

    plate = kitchen::addPicture(*this, "omalte_plate1.png", "plate", design(512, 193), baseScale);
    engine::SpritePtr omelet = decoratedOmelet(baseScale);
    omelet->setName("omeletPicture");
    omelet->setPosition(design(513, 209));
    // Being a child keeps the sprite alive after the local pointer goes; omeletPicture is a plain
    // pointer that owns nothing.
    addChild(omelet, 0);
    omeletPicture = omelet.get();
    glass = kitchen::addPicture(*this, "omalte_glass_7.png", "glass", design(777, 339), baseScale);
    spoon = kitchen::addPicture(*this, "omalte_spoon6.png", "spoon", design(384, 203), baseScale);
    // Both stay hidden until their first pick, whose handler shows them and swaps the texture in
    // one go. The plate is visible from the start.
    glass->setVisible(false);
    spoon->setVisible(false);
}

// Touches are already on; this only switches them on again 0.3 s after the start.
void Omelet_Level4::startKitchen() { runAction(engine::sequence(engine::callFunc([this] { ToolEntry(); }))); }

void Omelet_Level4::ToolEntry() { runAction(engine::sequence(engine::callFunc([this] { HandIndication(); }))); }

// The end of the chain startKitchen, ToolEntry, HandIndication. Each link is a queued action, so
// the 0.3 s count from the moment this last one runs.
void Omelet_Level4::HandIndication() {
    runAction(engine::sequence(engine::delayTime(0.3f), engine::callFunc([this] { TouchStatus(true); })));
}

void Omelet_Level4::btnAction(engine::Node* sender) { scroller.btnAction(sender); }

void Omelet_Level4::PlateChange(engine::Node* sender) {
    const int item = scroller.unlockedPick(1, sender);
    // On 0 the global, the picture and the count all stay as they were. Item 3 sets SelectedPlate
    // to 3 and loads omalte_plate3.png.
    if (item == 0) return;
    gameState.SelectedPlate = item;
    plate->setTexture(numbered("omalte_plate%d.png", item));
    // The omelet is passed instead of the plate, so the sparkle plays on the omelet.
    choose(1, omeletPicture);
}

void Omelet_Level4::GlassChange(engine::Node* sender) {
    const int item = scroller.unlockedPick(2, sender);
    if (item == 0) return;
    gameState.SelectedGlass = item;
    glass->setVisible(true);
    glass->setTexture(numbered("omalte_glass_%d.png", item));
    choose(2, glass);
}

void Omelet_Level4::SpoonChange(engine::Node* sender) {
    const int item = scroller.unlockedPick(3, sender);
    if (item == 0) return;
    gameState.SelectedSpoon = item;
    spoon->setVisible(true);
    spoon->setTexture(numbered("omalte_spoon%d.png", item));
    choose(3, spoon);
}

// The sparkle on the changed picture (next frame), and the count of categories chosen.
void Omelet_Level4::choose(int category, engine::Sprite* changed) {
    // Worked out now and captured by value, since the action runs after this call has returned.
    const engine::Vec2 centre = kitchen::contentCentre(changed);
    runAction(engine::sequence(engine::callFunc([this, changed, centre] { DelayParticle(1, changed, centre); })));
    // Repeated picks in one category count once: two glasses give 1, a spoon then makes 2. Next
    // can thus come with one category unpicked, whose global this step leaves as it was.
    if (!categoryUsed[static_cast<std::size_t>(category)]) {
        categoryUsed[static_cast<std::size_t>(category)] = true;
        ++usedCategoryCount;
    }
    if (usedCategoryCount > 1 && background->getTag() != kFinishedTag) {
        background->setTag(kFinishedTag);
        if (!nextButton->isVisible()) revealNextButton(*this, false);
    }
}

void Omelet_Level4::onTouchesBegan(const engine::Touches&) {}

void Omelet_Level4::onTouchesMoved(const engine::Touches&) {}

// Has no effect on the table: picks arrive through the scroller's handlers, and the touch is just
// logged.
void Omelet_Level4::onTouchesEnded(const engine::Touches& touches) {
    if (touches.empty()) return;
    const engine::Vec2 world = touches.front()->getLocation();
    const engine::Vec2 location = convertToNodeSpace(world);
    const engine::Vec2 onOmelet = omeletPicture->convertToNodeSpace(world);
    kitchen::logPoint("Move", location);
    kitchen::logPoint("temploc loc", onOmelet);
}
