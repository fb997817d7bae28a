/*
 * Runs a scoop-and-pour loop that fills the cups of a mould one after another. A touch on the
 * spoon scoops batter if the spoon is empty and picks it up if it is loaded; dragging it to the
 * mould calls pourIntoCup, whose sequence brings it back for the next round. cupsFilled ties the
 * loop together by choosing the batter level, the cup and the pour point. After the last cup
 * ToolEntry runs a second time, sends the bowl and spoon away and has DelayTask bring up the Next
 * button.
 */
#include "levels/eggmuffin/egg_muffin_3.h"

#include <algorithm>
#include <string>

#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/eggmuffin/eggmuffin_mould.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace {

using kitchen::addPicture;
using kitchen::kFlagOff;
using kitchen::kFlagOn;
using kitchen::kReadyTag;
using kitchen::kUsedTag;

using namespace step_rows;
using namespace eggmuffin_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", 640, B::Shown, P::None, true, Off::Never),
    bar(10, kNext, 585, 590, false),
    {"egg_muffin_note.png", 6, xs(275), kSixY, kAllTicks, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStep("Egg_Muffin_4"), true, none},
    {open1(), close2(), once(5, "pour ice to cup.mp3"), stopAll()},
    noDrag,
    {success(Burst::Stars, Voice::Always), revealSparkle, {}},
    StartHook::ToolEntry};

const StepRegistration registered{{Egg_Muffin_3::kName, "onEgg_Muffin_3", 7, 3, &Egg_Muffin_3::createScene}};

const engine::Vec2 kSpoonRest{370, 575};
// Design pour points of the cups (centred), cup 1 first.
const engine::Vec2 kPourPoints[Egg_Muffin_3::kCups] = {{628, 425}, {770, 425}, {895, 425}, {628, 345}, {770, 345}, {895, 345}};
// The batter after each scoop, by the cups already filled (5 or more: the last row).
struct BatterRow {
    engine::Vec2 at;
    float scale;
};
// Continues from the start at (193, 200) and scale 0.98: each scoop sinks the batter by 10 and
// shrinks it by 0.02.
const BatterRow kBatter[] = {{{193, 190}, 0.96f}, {{193, 180}, 0.94f}, {{193, 170}, 0.92f},
                             {{193, 160}, 0.90f}, {{193, 150}, 0.88f}, {{193, 140}, 0.86f}};

}  // namespace

const kitchen::HandOverRow Egg_Muffin_3::kHandOver{{0, 0}, {0, 0}, 16, true, false, kitchen::HintStyle::ArrowHand};

std::shared_ptr<engine::Scene> Egg_Muffin_3::createScene() { return createStepScene<Egg_Muffin_3>(); }

Egg_Muffin_3::Egg_Muffin_3() : NextDisablingStep(kName, kFrame, kitchen::plainSetUp()) {}

Egg_Muffin_3::~Egg_Muffin_3() = default;

void Egg_Muffin_3::addBeforeMenuBar() {
    NextDisablingStep::addBeforeMenuBar();
    table = addPicture(*this, "crossiant_table1.png", "table", design(512, 275));
    table->setScale(scaleX, scaleY);
}

void Egg_Muffin_3::addSprites() {
    const float b = baseScale;
    toolTipDetector = addPicture(*this, "detectDiff.png", "toolTipDetector", design(899, 118), 1, 11);
    toolTipDetector->setScale(scaleX, scaleY);
    toolTipDetector->setVisible(false);
    pourTarget = addPicture(*this, "detect_hotizontal.png", "pourTarget", design(640, 340), 1, 11);
    pourTarget->setScale(2 * scaleX, 1.5f * scaleY);
    pourTarget->setVisible(false);
    bowlBack = addPicture(*this, "EM_screen1_bowl_back.png", "bowlBack", design(-215, 407), b, 0);
    // The front is a child of the back here, so ToolEntry moves the whole bowl, batter included,
    // through bowlBack alone.
    bowlFront = addPicture(*bowlBack, "EM_screen1_bowl_frant.png", "bowlFront", kitchen::contentCentre(bowlBack), 1, 5);
    std::shared_ptr<engine::GridNode> grid = engine::GridNode::create();
    grid->setName("bowlGrid");
    bowlBack->addChild(grid);
    bowlGrid = grid.get();
    batter = addPicture(*bowlGrid, "EM_screen1_mix_ani5.png", "batter", {193, 200}, 0.98f);
    finalMix = addPicture(*batter, "EM_screen2_mix_final.png", "finalMix", {172, 119}, 0.95f);
    moldBack = addPicture(*this, "EM_screen3_mold_back.png", "moldBack", {shiftX + 640 * b, 225 * scaleY}, b, 0);
    const eggmuffin_dish::MouldParts mould = eggmuffin_dish::addMouldParts(*moldBack, "cups", "moldCenter", "moldFront");
    for (std::size_t i = 0; i < cups.size(); ++i) {
        cups[i] = mould.cups[i];
        // Scale 0 hides the filling until pourIntoCup grows it to 1.
        cups[i]->setScale(0);
    }
    moldCenter = mould.centre;
    moldFront = mould.front;
    spoon = addPicture(*this, "EM_screen3_spoon.png", "spoon", design(-130, 575), b, 1);
    // The spoon's opacity doubles as its state: kFlagOff means empty, kFlagOn loaded. scoop and
    // pourIntoCup switch it and onTouchesBegan branches on it, so fading the spoon itself would
    // disturb the touch logic. What it carries is shown by spoonFill.
    spoon->setOpacity(kFlagOff);
    spoonFill = addPicture(*spoon, "EM_screen3_spoon1.png", "spoonFill", {64, 67});
    spoonFill->setOpacity(0);

    handOver.build(*this, kHandOver);
    handOver.hintHand->setScale(0.7f * scaleX, 0.7f * scaleY);
}

// --- the hand-over ------------------------------------------------------------------------

void Egg_Muffin_3::ToolEntry() {
    // The first run brings the bowl and spoon in, the second takes them out; later runs would do
    // nothing but count.
    ++toolPhase;
    if (toolPhase == 1) {
        bowlBack->runAction(engine::moveTo(0.5f, design(285, 407)));
        spoon->runAction(engine::sequence(engine::moveTo(0.5f, design(kSpoonRest.x, kSpoonRest.y)),
                                          engine::callFunc([this] { HandIndication(); })));
    } else if (toolPhase == 2) {
        bowlBack->runAction(engine::moveTo(0.5f, design(-215, 407)));
        spoon->runAction(engine::sequence(engine::moveTo(0.5f, design(-130, 575)), engine::callFunc([this] { DelayTask(15); })));
    }
}

void Egg_Muffin_3::HandIndication() {
    if (toolPhase == 1) {
        handOver.indicate(spoon, design(395, 690));
    } else {
        handOver.rearm();
    }
}

void Egg_Muffin_3::ToolTapCommon() {
    kitchen::playOnce("tool_pick_up.mp3");
    handOver.hideHint();
    handOver.isToolHeld = 1;
    handOver.pointAt(design(675, 375));
}

void Egg_Muffin_3::DelayTask(int code) {
    if (code != 15) return;
    // The button is enabled at once but shown after 1.5 seconds. The last pour turned the input
    // off with no hint to follow, so it has to be turned on again here.
    nextButton->setEnabled(true);
    const engine::Vec2 centre = kitchen::contentCentre(nextButton);
    nextButton->runAction(engine::sequence(engine::delayTime(1.5f), engine::show(),
                                           engine::callFunc([this, centre] { DelayParticle(2, nextButton, centre); }),
                                           engine::callFunc([this] { TouchStatus(true); }),
                                           engine::callFunc([this] { onFeedBackSound(); })));
}

// --- touches ------------------------------------------------------------------------------

void Egg_Muffin_3::onTouchesBegan(const engine::Touches& touches) {
    handOver.follow(touches);
    // scoop and pourIntoCup set kUsedTag, so a touch during either is ignored.
    if (!spoon->getBoundingBox().containsPoint(handOver.touchPoint) || spoon->getTag() != kReadyTag) return;
    handOver.hideHint();
    if (spoon->getOpacity() == kFlagOff) {
        scoop();
    } else {
        ToolTapCommon();
    }
}

void Egg_Muffin_3::onTouchesMoved(const engine::Touches& touches) {
    handOver.follow(touches);
    const engine::Vec2 at = handOver.touchPoint;
    kitchen::logPoint("Move", at);
    if (handOver.isToolHeld != 1 || toolPhase != 1) return;
    spoon->setPosition(at);
    // The test box sits 85 scaled units to the left of and below the finger, so the lower left of
    // the spoon has to reach the mould, not the touch itself.
    toolTipDetector->setPosition(at - engine::Vec2(85 * scaleX, 85 * scaleY));
    if (toolTipDetector->getBoundingBox().intersectsRect(pourTarget->getBoundingBox()) && spoon->getTag() == kReadyTag)
        pourIntoCup();
}

// A cancelled touch arrives here too, and so ends a drag as a release does. The spoon stays
// loaded.
void Egg_Muffin_3::onTouchesEnded(const engine::Touches& touches) {
    handOver.follow(touches);
    // pourIntoCup has already cleared isToolHeld, so a release during a pour leaves its sequence
    // alone.
    if (handOver.isToolHeld != 1) return;
    TouchStatus(false);
    handOver.isToolHeld = 0;
    handOver.hideHint();
    DelaySound(99);
    if (toolPhase == 1)
        spoon->runAction(engine::sequence(engine::moveTo(0.3f, design(kSpoonRest.x, kSpoonRest.y)),
                                          engine::callFunc([this] { HandIndication(); })));
}

// --- the tasks ----------------------------------------------------------------------------

// The scoop leaves the input on: the spoon's tag keeps it from being touched meanwhile.
void Egg_Muffin_3::scoop() {
    spoon->setTag(kUsedTag);
    spoon->setOpacity(kFlagOn);
    kitchen::playOnce("add butter.mp3");
    const engine::Vec2 at = spoon->getPosition();
    spoon->runAction(engine::sequence(engine::moveTo(0.5f, at + engine::Vec2(-10 * scaleX, -10 * scaleY)), engine::moveTo(0.5f, at),
                                      engine::callFunc([this] { HandIndication(); })));
    // Runs alongside the move above, which is possible because one changes the angle and the other
    // the position. Both turn back at 0.5 seconds, the moment the fill appears (a fade of 0
    // seconds) and the batter begins to sink.
    spoon->runAction(engine::sequence(engine::rotateTo(0.5f, -15), engine::rotateTo(0.5f, 0)));
    spoonFill->runAction(engine::sequence(engine::delayTime(0.5f), engine::fadeTo(0, 255)));
    // The count does not yet include this scoop: the first takes row 0, the sixth row 5. The limit
    // keeps the index inside the table.
    const BatterRow& row = kBatter[std::min(cupsFilled, 5)];
    batter->runAction(engine::sequence(engine::delayTime(0.5f),
                                       engine::spawn(engine::moveTo(0.5f, row.at), engine::scaleTo(0.5f, row.scale))));
}

// The next empty cup fills, whichever part of the mould the spoon is over.
void Egg_Muffin_3::pourIntoCup() {
    spoon->setTag(kUsedTag);
    TouchStatus(false);
    handOver.isToolHeld = 0;
    handOver.hideHint();
    spoon->setOpacity(kFlagOff);
    // With the mould full there is no cup or pour point left to look up.
    if (cupsFilled >= kCups) return;
    // Counted first, so the lookups use cupsFilled - 1: the third pour makes it 3 and takes
    // cups[2] and the point (895, 425).
    ++cupsFilled;
    engine::Sprite* cup = cups[static_cast<std::size_t>(cupsFilled - 1)];
    spoonFill->runAction(engine::sequence(engine::delayTime(0.4f), engine::fadeTo(2.0f, 0)));
    const engine::Vec2 pourAt = shifted(kPourPoints[cupsFilled - 1].x, kPourPoints[cupsFilled - 1].y);
    // Moving and tilting take 0.2 + 0.2 = 0.4 seconds, the delay after which the spoon empties and
    // the cup grows. Both then last 2.0 seconds, as long as the spoon stays tilted.
    std::vector<engine::ActionPtr> moves{engine::moveTo(0.2f, pourAt), engine::rotateTo(0.2f, -15),
                                         engine::callFunc([this] { DelaySound(5); }), engine::delayTime(2.0f),
                                         engine::rotateTo(0.2f, 0), engine::moveTo(0.5f, design(kSpoonRest.x, kSpoonRest.y))};
    // Before the last cup the sequence ends with the hint for the next scoop; after it come the
    // burst and the closing ToolEntry.
    if (cupsFilled < kCups) {
        moves.push_back(engine::callFunc([this] { HandIndication(); }));
    } else {
        moves.push_back(engine::callFunc([this] { DelayParticle(1, moldFront, kitchen::contentCentre(moldFront)); }));
        moves.push_back(engine::callFunc([this] { ToolEntry(); }));
    }
    spoon->runAction(engine::sequence(moves));
    cup->runAction(engine::sequence(engine::delayTime(0.4f), engine::scaleTo(2.0f, 1)));
}
