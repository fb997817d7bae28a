/*
 * Plays the water, blending and clean-up scenes as chains of timed actions that hand over to one
 * another. A drag that reaches the jug starts pourWater, which calls DelayTask stages 7, 2, 8 and
 * 4; the first button press leads to stage 1, the second to 9 and then 10. taskNumber and heldItem
 * decide which touches count, and input stays off while a chain runs, so the last link of a chain
 * has to turn it on again. The blend is shown through a hole cut in a frozen picture of the scene,
 * with the live sprites changing behind it.
 */
#include "levels/juice/juice_level2.h"

#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/snapshot_erase.h"

namespace {

using namespace step_rows;
using namespace juice_dish;
using scene_helpers::numbered;

// The numbers 5 and 7 in the sound rows are the ones DelaySound gets below, for pouring and for
// blending; the Water burst has number 5 too, the one pourWater passes to DelayParticle. Change a
// number in both places.
const StepData kFrame{
    setUp(kPlainBackground, 512, B::Shown, P::ChartBoost, false, Off::Never),
    bar(10, kNext, 585, 580, true),
    {"juice_note.png", 2, xs(263), kJuiceY, ticks({1}), kAtOrigin},
    {G::None, G::None, G::NotesLayer, G::None},
    {kClick, NextPress::NextWait1, openStepInputOff("Juice_Level3", 53), false, none},
    {open1(), close2(), looped(5, "stir the batter.mp3"), looped(7, "blending.mp3"), stopAllMusicBack()},
    noDrag,
    {success(Burst::Particles, Voice::Always), firework, {{5, Burst::Water}}},
    StartHook::StepsOwn};

// Constructed with the program's static objects, so the step's name and createScene are handed
// over without a call from the class.
const StepRegistration registered{{Juice_Level2::kName, "onjuice2", 5, 2, &Juice_Level2::createScene}};

constexpr int kHintAngle = 180;
constexpr int kMixerHintAngle = 0;
// The glass place and the next two hints go through design(), while kMixerHint goes through
// shifted(); mixing the two would put the hand in the wrong place.
const engine::Vec2 kGlassPlace{200, 290};
const engine::Vec2 kGlassHint{145, 420};
const engine::Vec2 kJugHint{750, 500};
const engine::Vec2 kMixerHint{490, 180};  // shifted
const char* const kJugBrush = "juice_jug_black_image.png";

using V = engine::Vec2;
using Places = std::array<engine::Vec2, kMaxPieces>;
// By fruit group (mango, strawberry, watermelon, banana, the other four); shifted.
const Places& jugPlaces(int fruit) {
    // Fruit numbers start at 1: 1 to 3 use rows 0 to 2, kBanana row 3 and the others row 4. Rows
    // with fewer than kMaxPieces places leave the rest at their default, so callers read just the
    // first pieces() entries.
    static const Places kTable[5] = {
        {V{860, 218}, V{880, 237}, V{780, 290}},
        {V{835, 225}, V{880, 230}, V{812, 220}, V{812, 210}},
        {V{859, 225}, V{881, 240}, V{881, 230}, V{797, 202}},
        {V{870, 247}, V{889, 222}, V{854, 240}, V{870, 211}, V{854, 246}, V{728, 262}},
        {V{837, 249}, V{833, 273}, V{856, 245}, V{869, 240}, V{859, 240}, V{812, 313}}};
    return kTable[fruit <= 3 ? fruit - 1 : fruit == kBanana ? 3 : 4];
}
// Each place is the one in jugPlaces moved by (-425, +145), for example 860, 218 becomes 435, 363.
// The jug makes the same move in stage 4, from 870, 290 to 445, 435, so the pieces keep their
// places inside it. Change the two tables and the jug's target together.
const Places& mixerPlaces(int fruit) {
    static const Places kTable[5] = {
        {V{435, 363}, V{455, 382}, V{355, 435}},
        {V{410, 370}, V{455, 375}, V{387, 365}, V{387, 355}},
        {V{434, 370}, V{456, 385}, V{456, 375}, V{372, 347}},
        {V{445, 392}, V{464, 367}, V{429, 385}, V{445, 356}, V{429, 391}, V{303, 407}},
        {V{412, 394}, V{408, 418}, V{431, 390}, V{444, 385}, V{434, 385}, V{387, 458}}};
    return kTable[fruit <= 3 ? fruit - 1 : fruit == kBanana ? 3 : 4];
}

}  // namespace

std::shared_ptr<engine::Scene> Juice_Level2::createScene() { return createStepScene<Juice_Level2>(); }

Juice_Level2::Juice_Level2() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Juice_Level2::~Juice_Level2() = default;

// Worked out from gameState at each call, while addSprites creates the pieces once. The selected
// fruit must therefore stay the same during the step: a larger count later would reach null
// entries of jugPieces.
int Juice_Level2::pieces() const { return pieceCount(shownFruit(gameState.SelecetedFruitIndex)); }

// The jug-shaped brush and the snapshot lie below the menu bar.
void Juice_Level2::addBeforeMenuBar() {
    KitchenStep::addBeforeMenuBar();
    eraseBrush = addBrush(kJugBrush, "eraseBrush");
    // The same scale as the jug's, so that the hole fits its outline. The brush stays parked until
    // the first button press moves it onto the jug.
    eraseBrush->setScale(0.85f * baseScale);
    eraseBrush->setPosition(snapshot_erase::kParked);
    snapshotTexture = addScreenTexture("snapshotTexture", 10);
}

void Juice_Level2::addSprites() {
    const float b = baseScale;
    const int fruit = shownFruit(gameState.SelecetedFruitIndex);
    // Never shown: its bounding box is the area the dragged glass has to touch.
    dropTarget = kitchen::addPicture(*this, "detectDiff.png", "dropTarget", shifted(850, 500), 1.0f, 11);
    dropTarget->setScale(2 * scaleX, 2 * scaleY);
    dropTarget->setVisible(false);
    hintHand = kitchen::addPicture(*this, "Indication_Hand.png", "hintHand", {}, b, 16);
    hintHand->setVisible(false);
    // The jug is two sprites, at order 1 and 3, with the pieces at 2 between them, so the fruit
    // looks as if it lies inside.
    jugBack = kitchen::addPicture(*this, "juice_jug.png", "jugBack", shifted(870, 290), 0.85f * b, 1);
    jugFront = kitchen::addPicture(*this, "juice_jug1.png", "jugFront", shifted(870, 290), 0.85f * b, 3);
    jugWaterBar = addBar(*jugFront, "juice_jug_water.png", "jugWaterBar", kitchen::contentCentre(jugBack), -1, 0);
    // Starts 300 units below its final height and hidden. As a child of jugBack it follows the jug
    // onto the mixer, and the wave, its own child, rises with it.
    juiceFillBar = addBar(*jugBack, numbered("ready_juice%d_1.png", fruit), "juiceFillBar", {144.5f, -151.5f}, 5, 100);
    juiceFillBar->setVisible(false);
    juiceFillBar->setOpacity(100);
    juiceWaveBar = addBar(*juiceFillBar, numbered("ready_juice%d.png", fruit), "juiceWaveBar", {-29, 140}, 5, 100);
    juiceWaveBar->setVisible(false);

    const int n = pieces();
    const Places& places = jugPlaces(fruit);
    // Six pieces need more room than three or four, so they are drawn at 0.6 instead of 0.65, and
    // those of fruit 8 at 0.55.
    const float pieceScale = (n == 6 ? (fruit == 8 ? 0.55f : 0.6f) : 0.65f) * b;
    for (int k = n; k >= 1; --k) {
        engine::Sprite* piece = kitchen::addPicture(*this, numbered(piecePicture(fruit), k), numbered("jugPieces%d", k),
                                                    {}, pieceScale, 2);
        // Fruit 1 has its pieces turned half way; for the others the angle grows with k, from 135
        // degrees for piece 1 to 210 for piece 6.
        piece->setRotation(fruit == 1 ? 180.0f : 120.0f + 15.0f * static_cast<float>(k));
        jugPieces[static_cast<std::size_t>(k)] = piece;
    }
    for (int k = 1; k <= n; ++k)
        jugPieces[static_cast<std::size_t>(k)]->setPosition(
            shifted(places[static_cast<std::size_t>(k - 1)].x, places[static_cast<std::size_t>(k - 1)].y));

    // The full glass stands for the water at rest; the back and front pair replaces it during the
    // drag and the pour, so that the water can be drawn between the two halves.
    waterGlass = kitchen::addPicture(*this, "juice_glass.png", "waterGlass", design(-500, 290), b, 0);
    waterGlass->setTag(0);
    pourGlassBack = kitchen::addPicture(*this, "juice_glass2.png", "pourGlassBack", design(175, 290), b, 0);
    pourGlassBack->setVisible(false);
    pourGlassFront = kitchen::addPicture(*this, "juice_glass1.png", "pourGlassFront", design(175, 290), b, 0);
    pourGlassFront->setVisible(false);
    glassWater = kitchen::addPicture(*pourGlassFront, "juice_glass_water.png", "glassWater",
                                     kitchen::contentCentre(pourGlassFront), 1.0f, -1);
    jugCap = kitchen::addPicture(*this, "juice_jug_cap.png", "jugCap", design(541, 1000), 0.85f * b, 10);
    mixer = kitchen::addPicture(*this, "mixer.png", "mixer", design(-500, 224), 0.85f * b, 0);
    mixerButton = kitchen::addPicture(*this, "juice_jug_button.png", "mixerButton", design(-500, 230), 0.8f * b, 15);
    kitchen::addPicture(*mixer, "mixer_wire.png", "mixerWire", {-394, 147}, 1.0f, -1);
}

void Juice_Level2::startKitchen() { bringGlass(0.5f); }

// After the first popup of the visit closes the glass comes once more, with input off.
void Juice_Level2::runOwnStartHook() {
    TouchStatus(false);
    waterGlass->runAction(engine::sequence(engine::delayTime(0.5f), engine::moveTo(0.5f, design(kGlassPlace.x, kGlassPlace.y)),
                                           engine::callFunc([this] { TouchStatus(true); })));
}

// The hint and the input come after the move, so with a delay of 0.5 the player can take the glass
// after one second, once it stands in its place.
void Juice_Level2::bringGlass(float delay) {
    waterGlass->runAction(engine::sequence(
        engine::delayTime(delay), engine::moveTo(0.5f, design(kGlassPlace.x, kGlassPlace.y)),
        engine::callFunc([this] { ArrowMove(hintHand, design(kGlassHint.x, kGlassHint.y), kHintAngle, 2); }),
        engine::callFunc([this] { TouchStatus(true); })));
}

void Juice_Level2::followTouch(const engine::Touches& touches) {
    touchPoint = convertToWorldSpace(kitchen::firstTouchIn(this, touches));
}

void Juice_Level2::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    followTouch(touches);
    // The tag is needed beside taskNumber: pourWater sets it to 1 at once, while taskNumber stays
    // 0 until stage 4. The hidden glass keeps its bounding box, so visibility alone would not stop
    // a second pick-up.
    if (waterGlass->getBoundingBox().containsPoint(touchPoint) && taskNumber == 0 && waterGlass->getTag() == 0) {
        kitchen::playOnce("tool_pick_up.mp3");
        heldItem = 1;
        waterGlass->setVisible(false);
        for (engine::Sprite* part : {pourGlassBack, pourGlassFront}) {
            part->setPosition(waterGlass->getPosition());
            part->setVisible(true);
        }
        // Lifts the dragged glass above both halves of the jug; pourWater lowers it again.
        pourGlassBack->setLocalZOrder(10);
        pourGlassFront->setLocalZOrder(11);
        hintHand->setVisible(false);
        ArrowMove(hintHand, design(kJugHint.x, kJugHint.y), kHintAngle, 2);
    }
    if (mixerButton->getBoundingBox().containsPoint(touchPoint) && taskNumber == 1) pressMixer();
}

void Juice_Level2::pressMixer() {
    kitchen::playOnce(kClick);
    TouchStatus(false);
    hintHand->setVisible(false);
    // The button's opacity doubles as its on/off state: 255 means off and 254 on, a difference the
    // eye does not notice. A fade on this sprite would break the test.
    if (mixerButton->getOpacity() == kMixerOff) {
        mixerButton->setOpacity(kMixerOn);
        // The order matters: the brush must be on the jug before the erase, and the picture must
        // exist before a hole is cut in it. It is also taken before the fades below, so it holds
        // the pieces at full opacity.
        eraseBrush->setPosition(jugBack->getPosition());
        GeneratingRenderTexture();
        drawTextureRendering();
        mixerButton->runAction(engine::rotateTo(0.1f, 90));
        jugWaterBar->runAction(engine::fadeTo(3.0f, 0));
        runAction(engine::sequence(engine::callFunc([this] { DelaySound(7); }), engine::callFunc([this] { DelayTask(1); })));
        // The live pieces fade behind the hole while the juice rises, which looks like fruit
        // turning into juice. Input returns from stage 1 after 6 seconds, so a second press comes
        // after these fades have ended.
        for (int k = 1; k <= pieces(); ++k) jugPieces[static_cast<std::size_t>(k)]->runAction(engine::fadeTo(3.0f, 0));
        return;
    }
    TouchStatus(false);
    mixerButton->runAction(engine::rotateTo(0.1f, 0));
    // Hiding the picture brings the live scene back: the pieces and the water have faded out and
    // the juice stands at its full height.
    snapshotTexture->setVisible(false);
    // The wave's endless loop starts with show(), so without stopping it the wave would appear
    // again after being hidden.
    juiceWaveBar->stopAllActions();
    juiceWaveBar->setVisible(false);
    juiceFillBar->stopAllActions();
    runAction(engine::callFunc([this] { DelaySound(99); }));
    jugCap->runAction(engine::jumpTo(0.5f, shifted(697, 254), 15 * scaleY, 1));
    runAction(engine::sequence(engine::callFunc([this] { DelayParticle(1, jugFront, kitchen::contentCentre(jugFront)); }),
                               engine::delayTime(1.0f), engine::callFunc([this] { DelayTask(9); })));
    // With 2 set, further touches on the button no longer reach pressMixer.
    taskNumber = 2;
}

// The mixer, its button, the jug with the pieces and the cap, frozen; the jug's shape open.
void Juice_Level2::GeneratingRenderTexture() {
    // The nodes are listed from back to front: background first, then pieces from n down to 1 as
    // in addSprites, and the cap last.
    snapshot_erase::Snapshot snapshot{{background, mixer, mixerButton, jugBack}, nullptr, nullptr};
    for (int k = pieces(); k >= 1; --k) snapshot.nodes.push_back(jugPieces[static_cast<std::size_t>(k)]);
    snapshot.nodes.push_back(jugCap);
    snapshot_erase::takeSnapshot(snapshotTexture, visibleSize, snapshot);
}

void Juice_Level2::drawTextureRendering() { snapshot_erase::erase(snapshotTexture, eraseBrush); }

void Juice_Level2::onTouchesMoved(const engine::Touches& touches) {
    if (touches.empty()) return;
    followTouch(touches);
    kitchen::logPoint("Move", touchPoint);
    if (heldItem != 1) return;
    pourGlassBack->setPosition(touchPoint);
    pourGlassFront->setPosition(touchPoint);
    // An overlap of the boxes is enough; the finger need not be released. pourWater clears
    // heldItem, so later moves do not start a second pour and the release does not send the glass
    // home.
    if (pourGlassBack->getBoundingBox().intersectsRect(dropTarget->getBoundingBox())) pourWater();
}

// The glass tilts over the jug and pours by itself; then it leaves and the mixer comes.
void Juice_Level2::pourWater() {
    onFeedBackSound();
    TouchStatus(false);
    heldItem = -1;
    hintHand->setVisible(false);
    waterGlass->setTag(1);
    // Puts the glass between the halves of the jug, at 2 and 3 against 1 and 5, so the jug's front
    // covers it.
    jugBack->setLocalZOrder(1);
    pourGlassBack->setLocalZOrder(2);
    pourGlassFront->setLocalZOrder(3);
    jugFront->setLocalZOrder(5);
    pourGlassBack->setPosition(shifted(700, 500));
    pourGlassFront->setPosition(shifted(700, 500));
    const engine::Vec2 away = design(-500, 600);
    // The back half carries the timing: tilted at 0.5 s, water rising from 1.3 to 5.3 s, stream
    // stopped at 5.6 s, upright at 6.1 s and gone at 6.6 s, when stage 4 begins.
    pourGlassBack->runAction(engine::sequence(
        engine::rotateTo(0.5f, 40), engine::callFunc([this] { DelayTask(7); }), engine::callFunc([this] { DelaySound(5); }),
        engine::callFunc([this] { DelayParticle(5, pourGlassFront, {116, 180}); }), engine::delayTime(0.8f),
        engine::callFunc([this] { DelayTask(2); }), engine::delayTime(4.3f), engine::callFunc([this] { DelaySound(99); }),
        engine::callFunc([this] { DelayTask(8); }), engine::rotateTo(0.5f, 0), engine::moveTo(0.5f, away),
        engine::callFunc([this] { DelayTask(4); })));
    // The wait of 5.1 s equals 0.8 + 4.3 in the back half's chain. If the sums differ, the two
    // halves of the glass come apart.
    pourGlassFront->runAction(engine::sequence(engine::rotateTo(0.5f, 40), engine::delayTime(5.1f), engine::rotateTo(0.5f, 0),
                                               engine::moveTo(0.5f, away)));
    if (!ticks.empty()) ticks[0]->setVisible(true);
}

void Juice_Level2::onTouchesEnded(const engine::Touches&) {
    if (heldItem == 1) {
        kitchen::playOnce("tool_back_to_place.mp3");
        pourGlassBack->setVisible(false);
        pourGlassFront->setVisible(false);
        // The full glass takes over where the drag ended and glides home. Input is off for that
        // quarter second, so it cannot be grabbed on the way.
        waterGlass->setPosition(pourGlassFront->getPosition());
        waterGlass->setVisible(true);
        TouchStatus(false);
        waterGlass->runAction(engine::sequence(
            engine::moveTo(0.25f, design(kGlassPlace.x, kGlassPlace.y)),
            engine::callFunc([this] { ArrowMove(hintHand, design(kGlassHint.x, kGlassHint.y), kHintAngle, 2); }),
            engine::callFunc([this] { TouchStatus(true); })));
    }
    heldItem = -1;
}

void Juice_Level2::DelayTask(int stage) {
    const int n = pieces();
    switch (stage) {
        case 1: {  // blending: the juice rises 300 units inside the jug
            juiceFillBar->runAction(engine::sequence(
                engine::show(), engine::moveTo(6.0f, {144.5f, 148.5f}),
                engine::callFunc([this] { ArrowMove(hintHand, shifted(kMixerHint.x, kMixerHint.y), kMixerHintAngle, 2); }),
                engine::callFunc([this] { TouchStatus(true); })));
            // The height is read once and kept for both ends of the sweep, since the parent bar
            // does the rising. Each sweep takes 1.5 s; the wave then jumps back while hidden.
            const float waveY = juiceWaveBar->getPositionY();
            juiceWaveBar->runAction(engine::repeatForever(engine::sequence(
                engine::show(), engine::moveTo(1.5f, {242, waveY}), engine::hide(), engine::moveTo(0.0f, {-29, waveY}))));
            juiceFillBar->runAction(engine::fadeTo(1.0f, 255));
            // Fades the wave from 5.5 to 6 s, so it is gone just as the juice reaches the top.
            juiceWaveBar->runAction(engine::sequence(engine::delayTime(5.5f), engine::fadeTo(0.5f, 0)));
            break;
        }
        case 2:
            jugWaterBar->runAction(engine::progressFromTo(4.0f, 0, 100));
            break;
        case 4: {  // the jug with its pieces onto the mixer, the cap on
            // Set before anything moves, yet a press cannot come early: input has been off since
            // the pour and returns after the cap lands, at 2.5 s. Before that the mixer slides in
            // until 0.5 s and the jug travels from 1 to 2 s.
            taskNumber = 1;
            const engine::Vec2 onMixer = shifted(445, 435);
            for (engine::Sprite* part : {jugBack, jugFront})
                part->runAction(engine::sequence(engine::delayTime(1.0f), engine::moveTo(1.0f, onMixer)));
            for (engine::Sprite* part : {mixer, mixerButton}) part->runAction(engine::moveTo(0.5f, shifted(417, 240)));
            const Places& places = mixerPlaces(shownFruit(gameState.SelecetedFruitIndex));
            for (int k = 1; k <= n; ++k) {
                const engine::Vec2 place = places[static_cast<std::size_t>(k - 1)];
                jugPieces[static_cast<std::size_t>(k)]->runAction(
                    engine::sequence(engine::delayTime(1.0f), engine::moveTo(1.0f, shifted(place.x, place.y))));
            }
            jugCap->runAction(engine::sequence(
                engine::delayTime(2.0f), engine::easeBackOut(engine::moveTo(0.5f, shifted(425, 545))),
                engine::callFunc([this] { ArrowMove(hintHand, shifted(kMixerHint.x, kMixerHint.y), kMixerHintAngle, 2); }),
                engine::callFunc([this] { TouchStatus(true); })));
            break;
        }
        case 7:
            glassWater->setTexture("juice_glass_water1.png");
            break;
        case 8:
            glassWater->setTexture("juice_glass_water.png");
            break;
        case 9: {  // the mixer leaves, the jug settles on the table
            for (engine::Sprite* part : {mixer, mixerButton})
                part->runAction(engine::moveTo(0.7f, {part->getPositionX() - 700 * scaleX, part->getPositionY()}));
            // Both halves get the target worked out from jugBack, so they end on the same spot.
            // The pieces are left behind, as they are fully faded by now.
            const engine::Vec2 lowered{jugBack->getPositionX(), jugBack->getPositionY() - 100 * scaleY};
            jugBack->runAction(engine::sequence(engine::delayTime(0.7f), engine::moveTo(0.5f, lowered)));
            jugFront->runAction(engine::sequence(engine::delayTime(0.7f), engine::moveTo(0.5f, lowered),
                                                 engine::callFunc([this] { DelayTask(10); })));
            break;
        }
        case 10:
            // Input has been off since the second press and comes back through this callback.
            showNext(*this, [this] { TouchStatus(true); });
            break;
        default:
            break;
    }
}
