/*
 * Takes a bowl of flakes from the first pour to the last of nine bites. toolPhase picks the branch
 * in ToolEntry, HandIndication, heldTool and onTouchesEnded. The touch handlers pass their touches
 * to handOver; when carry() reports true during a move, pourInto starts a pour whose next callback
 * calls ToolEntry again for the task that follows. The third entry slides the bowl, freezes it in
 * snapshotTexture and then calls TapToEat, so the picture is taken before the spoon comes in.
 * While eating, handOver.phaseCount, passed to spoonBite and read by HandIndication, counts the
 * bites.
 */
#include "levels/cornflakes/cornflakes_level2.h"

#include <string>
#include <vector>

#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/cornflakes/cornflakes_dish.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/snapshot_erase.h"

namespace {

using kitchen::addPicture;
using kitchen::kUsedTag;

enum Task { kFlakes = 1, kMilk = 2, kEating = 3 };
constexpr float kSlideIn = 0.7f;
constexpr float kSlideOut = 0.5f;
constexpr float kBowlSlide = 200.0f;  // x scaleX

using namespace step_rows;
using namespace cornflakes_dish;
using kitchen::brush;
using kitchen::renderTexture;

// ticks({1, 2, 3}) leaves tick 0 out of the ones shown at the start; BoardAction shows that one.
const StepData kFrame{
    setUp(kPlainBackground, 319, B::Hidden, P::ChartBoost, true, Off::AfterNote),
    bar(12, kCamera, 585, 590, true),
    {"corn_flakes_note.png", 4, kCornX, kCornY, ticks({1, 2, 3}), kAtOrigin},
    guardedByNotes,
    {kCameraClick, NextPress::NextWait1, dishPhotoFade, true, none},
    {open1(), close2(), looped(3, "put_sugar.mp3"), stopAll()},
    noDrag,
    {ticking(TickGate::Equal, 2), revealFirework, {}},
    StartHook::ToolEntry};

// startKitchen finds these nodes by name, as biteMasks1 to biteMasks9 and snapshotTexture, so the
// names here and there have to change together, and the 9 has to stay equal to kBites.
const kitchen::StepSetUp kKitchen{508, false, {brush("biteMasks", "chocolate_screen2_eat%d.png", 9), renderTexture("snapshotTexture")}, kitchen::PickerSwitch::None, {}};

const StepRegistration registered{{CornFlakes_Level2::kName, "onCornFlaksLevel2", 3, 2, &CornFlakes_Level2::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> CornFlakes_Level2::createScene() { return createStepScene<CornFlakes_Level2>(); }

CornFlakes_Level2::CornFlakes_Level2() : KitchenStep(kName, kFrame, kKitchen) {}

CornFlakes_Level2::~CornFlakes_Level2() = default;

const bite_eating::LabelDrop& CornFlakes_Level2::labelDrop() {
    // Built on the first call and then shared, so addSprites creates the label and TapToEat drops
    // it from the same numbers.
    static const bite_eating::LabelDrop drop = bite_eating::slowDrop("drag_to_eat.png", 150, 170, 130, 15);
    return drop;
}

void CornFlakes_Level2::addSprites() {
    const float b = baseScale;
    bowlBack = addPicture(*this, "chocolate_screen2_bowl1.png", "bowlBack", design(308, 213), b);
    // Flakes and milk start at scale 0 and so can't be seen; pourInto passes baseScale as the
    // fillScale for them.
    bowlFlakes = addPicture(*this, "chocolate_screen2_bowl3.png", "bowlFlakes", design(308, 213), 0);
    bowlMilk = addPicture(*this, "chocolate_screen2_bowl4.png", "bowlMilk", design(308, 277), 0);
    // Placed far off at a design height of 4840; its use here is to lend its texture to cornDrop,
    // so it has to be created first.
    cornflakePicture = addPicture(*this, "cornflake2.png", "cornflakePicture", design(493, 4840), b);
    cornDrop = kitchen::addParticles(*this, "corn_drop.plist", "cornDrop", design(312, 247));
    if (cornDrop) cornDrop->setTexture(cornflakePicture->getTexture());
    milkDrop = kitchen::addParticles(*this, "milk_drop.plist", "milkDrop", design(313, 255));

    colander = addPicture(*this, "chocolate_screen1_colander.png", "colander", design(1760, 231), b);
    colander->setTag(kUsedTag);
    colanderFull = addPicture(*colander, "chocolate_screen1_colander2.png", "colanderFull", {117, 119});
    colanderInner = addPicture(*colander, "chocolate_screen1_colander1.png", "colanderInner", kitchen::contentCentre(colander));
    flakesStream = kitchen::addParticles(*colanderInner, "pour_corn.plist", "flakesStream", {35, 139});

    milkCarton = addPicture(*this, "chocolate_screen1_milk_open.png", "milkCarton", design(1792, 220), b);
    milkCarton->setTag(kUsedTag);
    milkStream = kitchen::addParticles(*milkCarton, "milk.plist", "milkStream", {32, 209}, 80);

    bowlFront = addPicture(*this, "chocolate_screen2_bowl2.png", "bowlFront", design(308, 213), b);

    spoon = addPicture(*this, "cream_screen1_spoon.png", "spoon", design(1597, 364), b, 15);
    spoon->setTag(kUsedTag);
    const engine::Vec2 loadAt[kBites] = {{37, 39}, {40, 37}, {39, 32}, {37, 34}, {40, 34}, {39, 36}, {36, 35}, {38, 37}, {41, 37}};
    // Slots are numbered by bite and slot 0 stays null. For n = 4 the picture is
    // chocolate_screen2_spoon4.png at loadAt[3], {37, 34} on the spoon, enlarged to 1.2 like loads
    // 5 and 6.
    for (int n = 1; n <= kBites; ++n) {
        const float scale = n >= 4 && n <= 6 ? 1.2f : 1.0f;
        engine::Sprite* load = addPicture(*spoon, "chocolate_screen2_spoon" + std::to_string(n) + ".png",
                                          "spoonfuls" + std::to_string(n), loadAt[n - 1], scale);
        load->setVisible(false);
        spoonfuls[static_cast<std::size_t>(n)] = load;
    }
    tapToEatLabel = bite_eating::addLabel(*this, labelDrop(), bowlFront->getPositionX() + 300 * scaleX);

    const float x2 = shiftX2();
    const engine::Vec2 dips[kBites - 1] = {{660, 321}, {649, 288}, {584, 363}, {564, 325},
                                           {560, 283}, {466, 370}, {465, 331}, {481, 295}};
    // Entry i belongs to bite i + 2, as the first bite has no dip in this table. x scales with
    // baseScale from shiftX2() while y scales with scaleY: entry 0 becomes (x2 + 660 * baseScale,
    // 321 * scaleY).
    for (std::size_t i = 0; i < Bite_Pos.size(); ++i) Bite_Pos[i] = {x2 + dips[i].x * b, dips[i].y * scaleY};

    handOver.build(*this, kHandOver);
}

// The set-up has made the nine masks and the snapshot texture; here the masks take their place.
void CornFlakes_Level2::startKitchen() {
    // A missing node, or one of another type, gives null through dynamic_cast;
    // GeneratingRenderTexture checks for that before saving the photo.
    snapshotTexture = dynamic_cast<engine::RenderTexture*>(getChildByName("snapshotTexture"));
    for (int n = 1; n <= kBites; ++n) {
        auto* mask = dynamic_cast<engine::Sprite*>(getChildByName("biteMasks" + std::to_string(n)));
        if (mask) {
            mask->setScale(baseScale);
            mask->setPosition(shiftX2() + 508 * baseScale, 213 * scaleY);
        }
        biteMasks[static_cast<std::size_t>(n)] = mask;
    }
}

// --- the hand-over ------------------------------------------------------------------------

void CornFlakes_Level2::ToolEntry() {
    handOver.beginTask();
    auto hint = [this] { return engine::callFunc([this] { HandIndication(); }); };
    switch (toolPhase) {
        case kFlakes:
            colander->runAction(engine::sequence(engine::moveTo(kSlideIn, design(726, 231)), hint()));
            break;
        case kMilk:
            colander->runAction(engine::moveTo(kSlideOut, design(1750, 231)));
            milkCarton->runAction(engine::sequence(engine::moveTo(kSlideIn, design(768, 220)), hint()));
            break;
        case kEating: {
            // Full size is set outright, so the snapshot doesn't depend on where the pour left the
            // scale.
            bowlFlakes->setScale(baseScale);
            bowlMilk->setScale(baseScale);
            milkCarton->runAction(engine::moveTo(kSlideOut, design(1792, 220)));
            bowlBack->runAction(engine::moveTo(kSlideOut, {shiftX2() + 508 * baseScale, bowlBack->getPositionY()}));
            // In design units the front moves from 308 to 508, the number that bowlBack's target
            // and the bite masks also use.
            const engine::Vec2 slide(kBowlSlide * scaleX, 0);
            bowlFront->runAction(engine::moveTo(kSlideOut, bowlFront->getPosition() + slide));
            bowlFlakes->runAction(engine::moveTo(kSlideOut, bowlFlakes->getPosition() + slide));
            // The slides take 0.5 s each, so after the extra 0.1 s the bowl stands still when the
            // snapshot is taken at 0.6 s. An earlier one could catch it moving and would not line
            // up with the masks. TapToEat comes last, which keeps the spoon out of the picture.
            bowlMilk->runAction(engine::sequence(engine::moveTo(kSlideOut, bowlMilk->getPosition() + slide),
                                                 engine::delayTime(0.1f),
                                                 engine::callFunc([this] { GeneratingRenderTexture(); }),
                                                 engine::callFunc([this] { TapToEat(); })));
            break;
        }
        default:
            break;
    }
}

void CornFlakes_Level2::HandIndication() {
    switch (toolPhase) {
        case kFlakes: handOver.indicate(colander, design(810, 300)); break;
        case kMilk: handOver.indicate(milkCarton, design(754, 389)); break;
        case kEating:
            // phaseCount 0 points at (646, 460) for the first bite, and 1 to 8 point at (539, 182)
            // for the rest. At 9 the bowl is eaten: no hand is asked for, and TouchStatus(true)
            // runs after kHintDelay.
            if (handOver.phaseCount < kBites) {
                handOver.indicate(nullptr, handOver.phaseCount == 0 ? design(646, 460) : design(539, 182));
            } else {
                runAction(engine::sequence(engine::delayTime(kitchen::ToolHandOver::kHintDelay),
                                           engine::callFunc([this] { TouchStatus(true); })));
            }
            break;
        default:
            break;
    }
}

void CornFlakes_Level2::TapCommonAction() { handOver.pickUp(true); }

// The milk shows the first recipe tick; the other three are shown from the start.
void CornFlakes_Level2::BoardAction() {
    // The increment comes first, so just the first call shows a tick; later calls move the counter
    // and nothing else. The empty() test covers a note without ticks.
    if (++tickIndex == 1 && !ticks.empty()) ticks[0]->setVisible(true);
}

// The bowl with its flakes and milk, frozen as the picture that is eaten, and kept as the dish
// photo before any bite (complete on return, so the photo screen never reads half a file).
void CornFlakes_Level2::GeneratingRenderTexture() {
    // The nodes are listed from the back to the front. The callback hides the live flakes and
    // milk, because the snapshot now shows them and they would still be seen where a bite is taken
    // out of it.
    snapshot_erase::takeSnapshot(snapshotTexture, visibleSize, {{background, bowlBack, bowlFlakes, bowlMilk, bowlFront}, nullptr, [this] {
                                                                     bowlFlakes->setVisible(false);
                                                                     bowlMilk->setVisible(false);
                                                                 }});
    if (snapshotTexture) bite_eating::savePhoto(*snapshotTexture);
}

void CornFlakes_Level2::TapToEat() {
    bite_eating::dropLabel(*this, tapToEatLabel, bowlFront, labelDrop());
    // The hand waits for the spoon to arrive, but the ready tag is set at once, while the spoon is
    // still sliding in.
    spoon->runAction(engine::sequence(engine::moveTo(kSlideIn, design(652, 364)), engine::callFunc([this] { HandIndication(); })));
    spoon->setTag(kitchen::kReadyTag);
}

// --- touches ------------------------------------------------------------------------------

engine::Sprite* CornFlakes_Level2::heldTool() const {
    // Null in the eating phase, so onTouchesMoved doesn't carry the spoon as a tool; its moves go
    // through spoonBite.
    switch (toolPhase) {
        case kFlakes: return colander;
        case kMilk: return milkCarton;
        default: return nullptr;
    }
}

bite_eating::SpoonBites CornFlakes_Level2::spoonBites() const {
    bite_eating::SpoonBites bites;
    bites.spoon = spoon;
    bites.label = tapToEatLabel;
    bites.hintHand = handOver.hintHand;
    // begin() + 1 drops the unused slot 0, so index 0 in masks and loads is bite 1.
    bites.masks.assign(biteMasks.begin() + 1, biteMasks.end());
    bites.loads.assign(spoonfuls.begin() + 1, spoonfuls.end());
    bites.texture = snapshotTexture;
    // The first bite lifts to a centred point, the later ones to a plain one.
    bites.firstLift = {shiftX2() + 563 * baseScale, 123 * scaleY};
    bites.lift = {563 * scaleX, 123 * scaleY};
    bites.dips.assign(Bite_Pos.begin(), Bite_Pos.end());
    bites.dishFront = bowlFront;
    // The callback needs the non-const HandIndication although this method is const. It holds a
    // bare pointer to the step, so it must not be kept beyond the step's life.
    auto* self = const_cast<CornFlakes_Level2*>(this);
    bites.handIndication = [self] { self->HandIndication(); };
    return bites;
}

void CornFlakes_Level2::onTouchesBegan(const engine::Touches& touches) {
    handOver.follow(touches);
    spoonTouchPoint = kitchen::firstTouchIn(spoon, touches);
    if (notesLayer && notesLayer->isVisible()) return;
    for (engine::Sprite* tool : {colander, milkCarton}) {
        if (!handOver.canPick(tool)) continue;
        kitchen::playOnce("playSound.mp3");
        if (tool == milkCarton) milkCarton->setTexture("chocolate_screen1_milk_open.png");
        TapCommonAction();
        return;
    }
}

void CornFlakes_Level2::onTouchesMoved(const engine::Touches& touches) {
    handOver.follow(touches);
    spoonTouchPoint = kitchen::firstTouchIn(spoon, touches);
    if (handOver.isToolHeld == 1) {
        if (engine::Sprite* tool = heldTool()) {
            if (handOver.carry(tool)) pourInto(tool);
        }
    }
    bite_eating::spoonBite(*this, spoonBites(), handOver.touchPoint, handOver.phaseCount);
}

void CornFlakes_Level2::onTouchesEnded(const engine::Touches& touches) {
    handOver.follow(touches);
    spoonTouchPoint = kitchen::firstTouchIn(spoon, touches);
    kitchen::logPoint("Move", handOver.touchPoint);
    kitchen::logPoint("temploc loc", spoonTouchPoint);
    if (handOver.isToolHeld != 1) return;
    auto hint = [this] { HandIndication(); };
    switch (toolPhase) {
        case kFlakes:
            handOver.sendHome(colander, design(736, 231), nullptr, hint);  // 10 right of where it came in
            break;
        case kMilk:
            milkCarton->setTexture("chocolate_screen1_milk_close.png");
            handOver.sendHome(milkCarton, design(768, 220), nullptr, hint);
            break;
        default:
            break;
    }
}

// --- tasks 1 and 2: the pours --------------------------------------------------------------

void CornFlakes_Level2::pourInto(engine::Sprite* tool) {
    // The used tag and letGo() come before the pour, so the tool is out of the player's hand when
    // the pour takes it over. parts.next then leads on to the following task through ToolEntry.
    tool->setTag(kUsedTag);
    ++handOver.phaseCount;
    handOver.letGo();
    kitchen::PourParts parts;
    parts.tool = tool;
    parts.fillScale = baseScale;
    parts.burstParent = bowlFront;
    parts.next = [this] { ToolEntry(); };
    if (toolPhase == kFlakes) {
        parts.stream = flakesStream;
        parts.emptying = colanderFull;
        parts.layer = bowlFlakes;
        kitchen::pour(*this, kFlakesPour, parts);
    } else {
        parts.stream = milkStream;
        parts.drops = {milkDrop, cornDrop};
        parts.layer = bowlMilk;
        kitchen::pour(*this, kMilkPour, parts);
    }
}

// --- rows -----------------------------------------------------------------------------------

const kitchen::HandOverRow CornFlakes_Level2::kHandOver{{428, 381}, {298, 427}, 20, true, false};

// {736, 231} is also the point onTouchesEnded sends the colander home to, so change both together.
// emptying goes with colanderFull; the milk pour has no such part and sets drops instead.
const kitchen::PourRow CornFlakes_Level2::kFlakesPour = [] {
    kitchen::PourRow row = kitchen::tiltedPour({426, 570}, {736, 231}, 0, 0.8f, 3, 0.9f);
    row.emptying = {0.5f, 5.0f};
    return row;
}();

const kitchen::PourRow CornFlakes_Level2::kMilkPour = [] {
    kitchen::PourRow row = kitchen::tiltedPour({432, 410}, {768, 220}, 0, 0.8f, 3, 0.9f);
    row.drops = {0.9f, 4.9f};
    return row;
}();
