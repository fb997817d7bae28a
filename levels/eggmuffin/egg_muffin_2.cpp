/*
 * Runs a cooking step as a chain of four tasks, three pours and one stir. ToolEntry slides in the
 * tool of a task, the touch handlers act on a drag while isToolHeld is 1, and pourVegetable plays
 * a pour whose action sequence ends by calling ToolEntry again. In the stirring task the handlers
 * pass the touch on to the stir object, which calls back into circle and nextStage. toolPhase
 * selects the vegetable, its tick and its burst picture, so anything that depends on it has to
 * happen before the next ToolEntry.
 */
#include "levels/eggmuffin/egg_muffin_2.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/step_registry.h"
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/particle_system.h"
#include "engine/texture.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/stir_counter.h"

namespace {

using kitchen::addPicture;
using kitchen::kReadyTag;
using kitchen::kUsedTag;

using namespace step_rows;
using namespace eggmuffin_dish;

// Sound 3 and burst 5 are the codes pourVegetable passes to DelaySound and DelayParticle. The
// start hook runs ToolEntry for the first task; pourVegetable runs it for the later ones.
const StepData kFrame{
    setUp("crossiant_bg.png", kNotShifted, B::Shown, P::ChartBoost, true, Off::Never, "isEggMuffinsPlayed"),
    bar(10, kNext, 585, 590, false),
    {"egg_muffin_note.png", 6, xs(275), kSixY, ticks({0, 1, 3}), kAtOrigin},
    {G::NotesLayer, G::None, G::NotesLayer, G::NotesLayer},
    {kClick, NextPress::NextWait1, openStepInputOff("Egg_Muffin_3", 72), true, none},
    {open1(), close2(), looped(3, "whoo_came.mp3"), once(7, "yogurt.mp3"), stopAll()},
    noDrag,
    {success(Burst::Stars, Voice::Always), revealSparkle, {{5, Burst::VegetablePieces}}},
    StartHook::ToolEntry};

const StepRegistration registered{{Egg_Muffin_2::kName, "onEgg_Muffin_2", 7, 2, &Egg_Muffin_2::createScene}};

constexpr const char* kVegetables[] = {"chili", "cucumber", "tomato"};
// Together with 0, 1 and 3 in kFrame, these use each index from 0 to 5 once.
constexpr int kTicks[] = {2, 5, 4};  // by vegetable task
const engine::Vec2 kPlateRest{725, 215};

// Points in the batter picture's own space, one for each piece at the start. Entries 1 to 7 also
// form the ring that circle sends the pieces round; entry 0 is just the place where piece 0 first
// appears.
constexpr engine::Vec2 kChili[] = {{88.596f, 108.037f}, {118.140f, 137.581f}, {166.020f, 141.656f}, {215.938f, 134.525f},
                                   {250.575f, 102.944f}, {212.882f, 79.513f},  {166.020f, 77.475f},  {119.158f, 82.569f}};
constexpr engine::Vec2 kCucumber[] = {{80.447f, 139.618f}, {145.646f, 173.237f}, {234.276f, 168.143f}, {306.606f, 125.356f},
                                      {266.875f, 65.251f}, {189.451f, 58.119f},  {101.840f, 71.363f},  {45.810f, 97.850f}};
constexpr engine::Vec2 kTomato[] = {{108.971f, 165.087f}, {192.507f, 170.180f}, {280.119f, 154.899f}, {306.606f, 87.663f},
                                    {222.051f, 54.045f},  {146.664f, 63.213f},  {69.240f, 75.438f},   {42.753f, 130.450f}};

}  // namespace

const kitchen::HandOverRow Egg_Muffin_2::kHandOver{{270, 550}, {270, 500}, 16, true, false, kitchen::HintStyle::ArrowHand};

const kitchen::GatedStirRow Egg_Muffin_2::kStir{175, 429, 283, 418, 1.56f, 7, 3.0f, engine::GridSize(10, 7), 5, 5.0f, 0.2f,
                                                1.0f, 3.0f, "omlate_stir2.png", "omlate_stir1.png", {306, 358}, 0.3f};

std::shared_ptr<engine::Scene> Egg_Muffin_2::createScene() { return createStepScene<Egg_Muffin_2>(); }

Egg_Muffin_2::Egg_Muffin_2() : NextDisablingStep(kName, kFrame, kitchen::plainSetUp()) {}

Egg_Muffin_2::~Egg_Muffin_2() = default;

// Four pictures serve eight pieces: i 0 to 3 give k 1 to 4, and i 4 to 7 give 1 to 4 again. Piece
// 5 of the chili starts as EM_screen2_chili_pic2.png and at stage 2 becomes
// EM_screen2_chili_pic2_2.png. The vegetable index is used unchecked and must be 0 to 2.
std::string Egg_Muffin_2::piecePicture(int vegetable, int i, int stage) {
    const int k = i <= 3 ? i + 1 : i - 3;
    char name[64];
    if (stage == 0)
        std::snprintf(name, sizeof name, "EM_screen2_%s_pic%d.png", kVegetables[vegetable], k);
    else
        std::snprintf(name, sizeof name, "EM_screen2_%s_pic%d_%d.png", kVegetables[vegetable], k, stage);
    return name;
}

const std::array<engine::Sprite*, Egg_Muffin_2::kPieces>& Egg_Muffin_2::piecesOf(int vegetable) const {
    return vegetable == 0 ? chiliPieces : vegetable == 1 ? cucumberPieces : tomatoPieces;
}

const std::array<engine::Vec2, Egg_Muffin_2::kPieces>& Egg_Muffin_2::pointsOf(int vegetable) const {
    return vegetable == 0 ? Bowl_chilli_Pos : vegetable == 1 ? Bowl_Cucum_Pos : Bowl_Tomato_Pos;
}

void Egg_Muffin_2::addBeforeMenuBar() {
    NextDisablingStep::addBeforeMenuBar();
    table = addPicture(*this, "crossiant_table.png", "table", design(512, 164));
    table->setScale(scaleX, scaleY);
}

void Egg_Muffin_2::addSprites() {
    const float b = baseScale;
    // The two detectors stay invisible; onTouchesMoved needs just their bounding boxes. Both are
    // children of the scene, so the boxes can be compared directly.
    pourTarget = addPicture(*this, "detect_hotizontal.png", "pourTarget", design(290, 400), 1, 11);
    pourTarget->setScale(1.5f * scaleX, 1.5f * scaleY);
    pourTarget->setVisible(false);
    toolTipDetector = addPicture(*this, "detectSpr_img.png", "toolTipDetector", design(502, 394), 1, 11);
    toolTipDetector->setScale(scaleX, scaleY);
    toolTipDetector->setVisible(false);
    // The back of the bowl has order 0, the whisk 4 and the front 5, so the whisk stands inside
    // the bowl. The plate at 7 passes in front of them.
    bowlBack = addPicture(*this, "EM_screen1_bowl_back.png", "bowlBack", design(291, 242), b, 0);
    bowlFront = addPicture(*this, "EM_screen1_bowl_frant.png", "bowlFront", design(291, 242), b, 5);
    // The batter gets a grid node of its own so that the waves bend it and its pieces but not the
    // bowl. The bowlGrid member is a plain pointer and does not keep the node alive.
    std::shared_ptr<engine::GridNode> grid = engine::GridNode::create();
    grid->setName("bowlGrid");
    bowlBack->addChild(grid);
    bowlGrid = grid.get();
    batter = addPicture(*bowlGrid, "EM_screen1_mix_ani5.png", "batter", {193, 200}, 0.98f);
    finalMix = addPicture(*batter, "EM_screen2_mix_final.png", "finalMix", {172, 119}, 0.95f);
    finalMix->setOpacity(0);
    for (int i = 0; i < kPieces; ++i) {
        const auto at = static_cast<std::size_t>(i);
        Bowl_chilli_Pos[at] = kChili[i];
        Bowl_Cucum_Pos[at] = kCucumber[i];
        Bowl_Tomato_Pos[at] = kTomato[i];
    }
    std::array<engine::Sprite*, kPieces>* pieces[] = {&chiliPieces, &cucumberPieces, &tomatoPieces};
    for (int vegetable = 0; vegetable < 3; ++vegetable)
        for (int i = 0; i < kPieces; ++i) {
            const auto at = static_cast<std::size_t>(i);
            engine::Sprite* piece = addPicture(*batter, piecePicture(vegetable, i, 0),
                                               std::string(kVegetables[vegetable]) + "Pieces" + std::to_string(i),
                                               pointsOf(vegetable)[at]);
            piece->setOpacity(0);
            (*pieces[vegetable])[at] = piece;
        }
    whisk = addPicture(*this, "omlate_stir1.png", "whisk", design(1239, 815), b, 4);
    plate = addPicture(*this, "EM_screen1_egg_plate.png", "plate", design(1493, 215), b, 7);
    const engine::Size size = plate->getContentSize();
    // The piles are children of the plate, so they travel and tip with it. ToolEntry shows the
    // second and third when their tasks begin.
    chiliPile = addPicture(*plate, "EM_screen2_plate_redchilli.png", "chiliPile", {size.width / 2, size.height / 2}, 1, 7);
    cucumberPile = addPicture(*plate, "EM_screen2_plate_cucumber.png", "cucumberPile",
                              {size.width / 2, size.height / 2 + 10}, 1, 7);
    cucumberPile->setVisible(false);
    tomatoPile = addPicture(*plate, "EM_screen2_plate_tomato.png", "tomatoPile",
                            {size.width / 2 + 5, size.height / 2 + 10}, 1, 7);
    tomatoPile->setVisible(false);

    // This comes last because stir.attach takes handOver and the sprites created above.
    handOver.build(*this, kHandOver);
    handOver.hintHand->setScale(0.7f * scaleX, 0.7f * scaleY);
    stir.attach(*this, kStir, handOver, {whisk, bowlBack, bowlGrid, batter, background}, [this] { circle(); },
                [this] { nextStage(); });
}

// --- the hand-over ------------------------------------------------------------------------

void Egg_Muffin_2::ToolEntry() {
    handOver.beginTask();
    auto hint = engine::callFunc([this] { HandIndication(); });
    // Each hint ends its sequence, so it waits until the tool has arrived.
    switch (toolPhase) {
        case 1:
            plate->runAction(engine::sequence(engine::delayTime(1.0f), engine::moveTo(0.5f, design(kPlateRest.x, kPlateRest.y)), hint));
            break;
        case 2:
        case 3:
            (toolPhase == 2 ? cucumberPile : tomatoPile)->setVisible(true);
            plate->runAction(engine::sequence(engine::delayTime(0.3f), engine::moveTo(0.5f, design(kPlateRest.x, kPlateRest.y)), hint));
            break;
        case kStirTask:
            handOver.placeDropTarget(design(280, 262));
            whisk->runAction(engine::sequence(engine::moveTo(0.7f, design(306, 469)), engine::moveTo(0.7f, design(306, 358)), hint));
            break;
        default:
            break;
    }
}

void Egg_Muffin_2::HandIndication() {
    if (toolPhase >= 1 && toolPhase < kStirTask) handOver.indicate(plate, design(725, 345));
    if (toolPhase == kStirTask) handOver.indicate(whisk, design(320, 500));
}

void Egg_Muffin_2::ToolTapCommon() {
    kitchen::playOnce("tool_pick_up.mp3");
    handOver.hideHint();
    handOver.isToolHeld = 1;
    handOver.pointAt(design(270, 500));
}

// Has to run before the next ToolEntry, since toolPhase picks the tick: phase 2 reads kTicks[1],
// which is tick 5. The stirring task has none.
void Egg_Muffin_2::NotesAction() {
    if (toolPhase < 1 || toolPhase >= kStirTask) return;
    const auto tick = static_cast<std::size_t>(kTicks[toolPhase - 1]);
    if (tick < ticks.size()) ticks[tick]->setVisible(true);
}

// The vegetable pieces show the vegetable of the task.
void Egg_Muffin_2::dressBurst(Burst burst, engine::ParticleSystem& system) {
    if (burst != Burst::VegetablePieces) return;
    const char* picture = nullptr;
    if (toolPhase == 1) picture = "EM_screen2_chili_pic1.png";
    if (toolPhase == 2) picture = "EM_screen2_cucumber_pic2.png";
    if (toolPhase == 3) picture = "EM_screen2_tomato_pic1.png";
    // In the stirring task, or if the texture fails to load, the system keeps the texture it has.
    if (!picture) return;
    if (engine::TexturePtr texture = engine::textureCache().addImage(picture)) system.setTexture(texture);
}

// --- touches ------------------------------------------------------------------------------

void Egg_Muffin_2::onTouchesBegan(const engine::Touches& touches) {
    handOver.follow(touches);
    if (plate->getBoundingBox().containsPoint(handOver.touchPoint) && plate->getTag() == kReadyTag) {
        ToolTapCommon();
        return;
    }
    if (whisk->getBoundingBox().containsPoint(handOver.touchPoint) && whisk->getTag() == kReadyTag) ToolTapCommon();
}

void Egg_Muffin_2::onTouchesMoved(const engine::Touches& touches) {
    handOver.follow(touches);
    if (handOver.isToolHeld != 1) return;
    if (toolPhase == kStirTask) {
        stir.move();
        return;
    }
    plate->setPosition(handOver.touchPoint);
    // The detector stands in for the plate, so the size of the plate picture has no influence on
    // when the pour starts.
    toolTipDetector->setPosition(handOver.touchPoint);
    if (toolTipDetector->getBoundingBox().intersectsRect(pourTarget->getBoundingBox()) && plate->getTag() == kReadyTag)
        pourVegetable();
}

// A cancelled touch arrives here too, and so ends a drag as a release does.
void Egg_Muffin_2::onTouchesEnded(const engine::Touches& touches) {
    handOver.follow(touches);
    // A pour that has begun has already set isToolHeld to 0, so lifting the finger does not send
    // the plate home in the middle of it.
    if (handOver.isToolHeld != 1) return;
    auto hint = [this] { HandIndication(); };
    if (toolPhase == kStirTask) {
        stir.release(hint);
        return;
    }
    handOver.isToolHeld = 0;
    handOver.hideHint();
    DelaySound(99);
    TouchStatus(false);
    plate->runAction(engine::sequence(engine::moveTo(0.3f, design(kPlateRest.x, kPlateRest.y)), engine::callFunc(hint)));
}

// --- the tasks ----------------------------------------------------------------------------

void Egg_Muffin_2::pourVegetable() {
    // Changing the tag and isToolHeld at once keeps later move events of the same touch from
    // starting a second pour.
    plate->setTag(kUsedTag);
    handOver.hideHint();
    onFeedBackSound();
    handOver.isToolHeld = 0;
    TouchStatus(false);
    // Moving and tipping take 0.5 + 0.5 = 1.0 second, the same delay that the waves, the pile and
    // the pieces below wait before their own 2.0 seconds. Change these times together. The whole
    // sequence lasts 5.5 seconds. NotesAction comes before ToolEntry because it still needs the
    // toolPhase of this vegetable.
    plate->runAction(engine::sequence(
        engine::moveTo(0.5f, design(400, 500)), engine::rotateTo(0.5f, -50),
        engine::callFunc([this] {
            DelaySound(3);
            DelayParticle(5, plate, {30, 85});
        }),
        engine::delayTime(2.0f), engine::callFunc([this] { DelaySound(99); }), engine::delayTime(1.0f),
        engine::rotateTo(0.25f, 0), engine::moveTo(0.5f, design(kPlateRest.x, kPlateRest.y)), engine::delayTime(0.25f),
        engine::callFunc([this] { DelayParticle(1, bowlFront, kitchen::contentCentre(bowlFront)); }),
        engine::moveTo(0.5f, design(1425, 215)), engine::callFunc([this] { NotesAction(); }),
        engine::callFunc([this] { ToolEntry(); })));
    bowlGrid->runAction(engine::sequence(engine::delayTime(1.0f), engine::waves3D(2.0f, engine::GridSize(5, 7), 5, 7.0f)));
    const int vegetable = toolPhase - 1;
    engine::Sprite* pile = vegetable == 0 ? chiliPile : vegetable == 1 ? cucumberPile : tomatoPile;
    const engine::Vec2 off = vegetable == 0 ? engine::Vec2(-110, 10) : engine::Vec2(-110, -5);
    pile->runAction(engine::sequence(engine::delayTime(1.0f),
                                     engine::spawn(engine::scaleTo(2.0f, 0), engine::moveTo(2.0f, pile->getPosition() + off))));
    for (engine::Sprite* piece : piecesOf(vegetable))
        piece->runAction(engine::sequence(engine::delayTime(1.0f), engine::fadeTo(2.0f, 255)));
}

// Every piece moves one point on round a ring of seven (entries 1 to 7): two pieces of a
// vegetable share a point.
void Egg_Muffin_2::circle() {
    for (int i = 0; i < kPieces; ++i) {
        // stirSlot advances eight times and wraps at 7, so each call leaves it one further on.
        // From 0, pieces 0 to 5 go to points 2 to 7, piece 6 to point 1 and piece 7 to point 2;
        // the next call sends piece 0 to point 3. The added 1 skips entry 0 and keeps the index
        // within the eight points.
        ++stirSlot;
        if (stirSlot == 7) stirSlot = 0;
        const auto to = static_cast<std::size_t>(stirSlot + 1);
        for (int vegetable = 0; vegetable < 3; ++vegetable)
            piecesOf(vegetable)[static_cast<std::size_t>(i)]->runAction(engine::moveTo(1.0f, pointsOf(vegetable)[to]));
    }
}

void Egg_Muffin_2::nextStage() {
    // Calls 1 to 3 swap in the pictures of that stage; the fourth ends the stirring.
    ++stirStage;
    if (stirStage <= 3) {
        for (int vegetable = 0; vegetable < 3; ++vegetable)
            for (int i = 0; i < kPieces; ++i)
                piecesOf(vegetable)[static_cast<std::size_t>(i)]->setTexture(piecePicture(vegetable, i, stirStage));
        return;
    }
    for (int vegetable = 0; vegetable < 3; ++vegetable)
        for (engine::Sprite* piece : piecesOf(vegetable)) piece->setVisible(false);
    // The tag is changed before the whisk leaves, so a touch on it can no longer pick it up.
    whisk->setTag(kUsedTag);
    TouchStatus(false);
    finalMix->setOpacity(255);
    DelaySound(99);
    handOver.isToolHeld = 0;
    stir.finish();
    whisk->runAction(engine::sequence(kitchen::whiskLeaves(*this, bowlFront, {306, 469})));
    // The halves are separate children of the scene, so both are passed; the batter travels with
    // bowlBack.
    kitchen::bowlToMiddle(*this, {bowlBack, bowlFront});
}
