/*
 * Lets the player pick a fruit, cut it with a knife and drop the pieces into a jug. touchbtn1()
 * stores the pick and builds the stack of pieces; from then on the per-fruit FruitCuts rows drive
 * cut() and fillJug(). taskNumber goes from 0 (cutting) to 1 (carrying the pieces) to 2 (filled),
 * while heldItem tells the touch handlers what the finger drags. The knife's tag counts the cuts
 * made and keeps them in order. Input is switched off during strokes and return trips and comes
 * back from the end of their action sequences.
 */
#include "levels/juice/juice_level1.h"

#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace {

using namespace step_rows;
using namespace juice_dish;
using scene_helpers::numbered;

const StepData kFrame{
    setUp(kPlainBackground, 512, B::Hidden, P::None, true, Off::Never),
    bar(10, kNext, 585, 580, true),
    {"juice_note.png", 2, xs(263), kJuiceY, 0, kAtOrigin},
    {G::None, G::None, G::NotesLayer, G::None},
    {kClick, NextPress::NextWait3, none, true, openStep("Juice_Level2")},
    {once(1, "playSound.mp3"), close2(), {6, "maker_knife_cut.mp3", true, 0.4f}, stopAllMusicBack()},
    noDrag,
    {nothing1, firework, {}},
    StartHook::StepsOwn};

const kitchen::StepSetUp kKitchen{0, false, {}, kitchen::PickerSwitch::ScrollThenItems, {{61, 64, 1}}};

const StepRegistration registered{{Juice_Level1::kName, "onjuice1", 5, 1, &Juice_Level1::createScene}};

// Shared by the panel's parked place, its entrance and its exit, so it slides in and out level.
constexpr float kPanelY = 305;
const engine::Vec2 kKnifeRest{195, 155};  // shifted
const engine::Vec2 kKnifeHint{150, 215};  // shifted
// Goes through design(), unlike the two knife points above, which go through shifted().
const engine::Vec2 kPiecesHint{450, 400};
constexpr int kHintAngle = 180;

using Cuts = Juice_Level1::FruitCuts;
using V = engine::Vec2;

// By fruit group; all points shifted.
const Cuts kMango{{{{{561, 219}, {495, 148}, {479, 48}, {463, 200}}, {{452, 248}, {372, 127}, {395, 63}, {372, 160}}}},
                  {-500, 160},
                  235,
                  510,
                  {V{860, 218}, V{880, 237}, V{780, 290}},
                  0.65f,
                  true,
                  true,
                  2.0f};
const Cuts kStrawberry{{{{{541, 256}, {442, 162}, {467, 57}, {457, 191}},
                         {{485, 242}, {403, 190}, {416, 74}, {403, 190}},
                         {{455, 235}, {383, 166}, {367, 33}, {383, 166}}}},
                       {-500, 166},
                       250,
                       510,
                       {V{827, 223}, V{887, 225}, V{812, 212}, V{810, 205}},
                       0.65f,
                       false,
                       true,
                       2.5f};
// Four pieces, so three cuts and four jug places, as for the strawberry. cut() and fillJug() index
// these lists by piece number, so their lengths must agree with pieceCount().
const Cuts kWatermelon{{{{{555, 250}, {472, 221}, {474, 50}, {472, 225}},
                         {{492, 270}, {433, 248}, {410, 45}, {433, 248}},
                         {{455, 264}, {395, 200}, {386, 50}, {395, 200}}}},
                       {-500, 200},
                       270,
                       510,
                       {V{859, 233}, V{881, 231}, V{881, 219}, V{797, 202}},
                       0.65f,
                       false,
                       true,
                       2.5f};
// Apple, orange, tomato and kiwi. The knife leaves at y 176 (not the 163 of its lift).
const Cuts kSixPieces{{{{{570, 252}, {500, 187}, {500, 65}, {500, 187}},
                        {{525, 272}, {420, 81}, {489, 12}, {420, 81}},
                        {{480, 270}, {393, 100}, {441, 3}, {393, 100}},
                        {{442, 268}, {342, 92}, {402, 22}, {342, 92}},
                        {{410, 269}, {365, 163}, {417, 51}, {365, 163}}}},
                      {-500, 176},
                      260,
                      475,
                      {V{837, 249}, V{833, 273}, V{856, 245}, V{869, 235}, V{859, 235}, V{812, 313}},
                      0.6f,
                      false,
                      false,
                      3.0f};
// Five cuts for six pieces, made from right to left: the markers go from x 612 down to 407.
const Cuts kBananaCuts{{{{{612, 234}, {512, 65}, {512, 18}, {512, 65}},
                         {{569, 244}, {472, 140}, {482, 73}, {472, 140}},
                         {{512, 256}, {425, 148}, {435, 106}, {425, 148}},
                         {{457, 253}, {368, 141}, {390, 115}, {368, 141}},
                         {{407, 225}, {318, 70}, {342, 69}, {318, 70}}}},
                       {-500, 70},
                       235,
                       475,
                       {V{870, 247}, V{889, 222}, V{854, 240}, V{870, 211}, V{854, 246}, V{728, 262}},
                       0.6f,
                       false,
                       false,
                       3.0f};

}  // namespace

// The rows are grouped by how the fruit is cut: 4, 5, 7 and 8 share the default row, while the
// banana also has six pieces but its own knife path. Any other number would land in the default
// too, which is why callers pass fruit() or a fresh pick.
const Juice_Level1::FruitCuts& Juice_Level1::cutsOf(int fruit) {
    switch (fruit) {
        case 1: return kMango;
        case 2: return kStrawberry;
        case 3: return kWatermelon;
        case kBanana: return kBananaCuts;
        default: return kSixPieces;
    }
}

// Built on the first call and kept, so the returned reference stays valid for the scroller.
const ChoiceScrollerData& Juice_Level1::fruitList() {
    static const ChoiceScrollerData data{
        {{{nullptr, "juice_fruit_%d.png", kFruitCount, 1.0f, 0.0f, 45, 900, 111, 1020, video_lock::LockedList::Fruits, 0.75f},
          {},
          {}}},
        kClick,
        {false, {-300, kPanelY}, 0, {20, 10}, {125, 414}, {50, 40}, false}};
    return data;
}

std::shared_ptr<engine::Scene> Juice_Level1::createScene() { return createStepScene<Juice_Level1>(); }

Juice_Level1::Juice_Level1() : KitchenStep(kName, kFrame, kKitchen) {}

Juice_Level1::~Juice_Level1() = default;

// An index outside 1 to 8 becomes 1, so a stored 0 is shown and cut as a mango instead of falling
// into the six-piece row.
int Juice_Level1::fruit() const { return shownFruit(gameState.SelecetedFruitIndex); }

// The last piece's slot, x 510, is also where the uncut stack lands. Each earlier piece goes 20
// further right, which opens the gaps: with three pieces, piece 3 stays at 510, piece 2 goes to
// 530 and piece 1 to 550.
engine::Vec2 Juice_Level1::boardSlot(int piece) const {
    return shifted(510.0f + 20.0f * static_cast<float>(pieces() - piece), cutsOf(fruit()).boardY);
}

// The fruit list's panel and the board, off the screen until the start; the list.
void Juice_Level1::addBeforeMenuBar() {
    KitchenStep::addBeforeMenuBar();
    scroller.build(*this, fruitList(), [this](engine::Node* sender) { touchbtn1(sender); });
    // A second pointer to the scroller's own panel, through which DelayTask() and touchbtn1()
    // slide it.
    itemPanel = scroller.listPanel;
    itemPanel->setName("itemPanel");
    cuttingBoard = kitchen::addPicture(*this, "juice_wooden_board.png", "cuttingBoard", design(1500, 200), baseScale, 0);
}

void Juice_Level1::addSprites() {
    // dropTarget and knifeProbe stay hidden because only their bounding boxes matter, for overlap
    // tests. This first place of dropTarget is provisional: picking up the pieces moves it above
    // the jug.
    dropTarget = kitchen::addPicture(*this, "detectDiff.png", "dropTarget", design(899, 118), 1.0f, 11);
    dropTarget->setScale(2.5f * scaleX, 2.0f * scaleY);
    dropTarget->setVisible(false);
    knifeProbe = kitchen::addPicture(*this, "detectSpr_img.png", "knifeProbe", design(502, 394), 1.0f, 11);
    knifeProbe->setScale(scaleX, scaleY);
    knifeProbe->setVisible(false);
    hintHand = kitchen::addPicture(*this, "Indication_Hand.png", "hintHand", {}, baseScale, 15);
    hintHand->setVisible(false);
    knife = kitchen::addPicture(*this, "screen1_knife.png", "knife", design(-500, 165), 1.0f, 10);
    knife->setScale(scaleX, scaleY);
    knife->setAnchorPoint({0.2f, 0.25f});  // the finger holds the handle
    knife->setTag(0);
    const float jugScale = 0.85f * baseScale;
    // The jug is two pictures at one place and scale, so that the pieces can be drawn between
    // them. Both halves have to be moved together, or the jug comes apart.
    jugBack = kitchen::addPicture(*this, "juice_jug.png", "jugBack", design(1500, 290), jugScale, 0);
    jugBack->setTag(0);
    jugFront = kitchen::addPicture(*this, "juice_jug1.png", "jugFront", design(1500, 290), jugScale, 11);
    jugFront->setTag(0);
    // Both markers start hidden at a provisional place; touchbtn1() and cut() position and show
    // the one that marker() returns.
    cutMarker = kitchen::addPicture(*this, "sign.png", "cutMarker", design(200, 150), baseScale, 11);
    cutMarker->setVisible(false);
    bananaCutMarker = kitchen::addPicture(*this, "sign_1.png", "bananaCutMarker", design(200, 150), baseScale, 11);
    bananaCutMarker->setVisible(false);
}

// Stage 1 brings in the fruit panel and, a second later, the board. Stage 2 is scheduled by
// fillJug(); it shows the Next button and turns the input on, which also ends the input lock that
// some fruits have during filling.
void Juice_Level1::DelayTask(int stage) {
    if (stage == 1) {
        itemPanel->runAction(engine::moveTo(1.0f, design(65, kPanelY)));
        cuttingBoard->runAction(engine::sequence(engine::delayTime(1.0f), engine::moveTo(0.5f, shifted(512, 200))));
    } else if (stage == 2) {
        showNext(*this, [this] { TouchStatus(true); });
    }
}

// The fruit falls onto the board as a stack of its pieces; the list leaves, the knife comes.
void Juice_Level1::touchbtn1(engine::Node* sender) {
    // On 0 nothing is picked: the video key is noted if there is a sender, and the list stays
    // usable for another try.
    const int chosen = scroller.unlockedPick(1, sender);
    if (chosen == 0) {
        if (sender) videoKey = video_lock::videoItemNumber(video_lock::LockedList::Fruits, sender->getTag());
        return;
    }
    // Has to be stored before the pieces are placed, since boardSlot() looks up its row through
    // fruit(), which reads this index.
    gameState.SelecetedFruitIndex = chosen;
    // The panel stays in view for two more seconds, so the list is disabled at once to keep a
    // second pick from building another stack.
    scroller.itemScroll->setTouchEnabled(false);
    scroller.itemScroll->setEnabled(false);

    const FruitCuts& cuts = cutsOf(chosen);
    const int n = pieces();
    // Added from the last piece to the first, so that at equal z-order piece 1 is drawn on top.
    // All of them aim at slot n and land as one whole fruit. The array is used from index 1.
    for (int k = n; k >= 1; --k) {
        engine::Sprite* piece = kitchen::addPicture(*this, numbered(piecePicture(chosen), k), numbered("fruitPieces%d", k),
                                                    design(cuts.startX, -300), baseScale, 0);
        fruitPieces[static_cast<std::size_t>(k)] = piece;
        piece->runAction(engine::sequence(engine::delayTime(1.0f), engine::callFunc([this] { DelaySound(1); }),
                                          engine::easeBounceOut(engine::moveTo(0.5f, boardSlot(n)))));
    }
    // From the watermelon on, the knife is layered between piece 1 and the rest, so it seems to
    // enter the fruit behind the piece being cut off.
    if (chosen >= 3) {
        for (int k = 2; k <= n; ++k) fruitPieces[static_cast<std::size_t>(k)]->setLocalZOrder(1);
        knife->setLocalZOrder(2);
        fruitPieces[1]->setLocalZOrder(3);
    }
    engine::Sprite* sign = marker();
    // The delays form one timeline: the pieces land at 1.5 s, when the marker appears, the panel
    // leaves from 2 to 2.5 s, and the knife arrives at 3.5 s together with the hint.
    sign->setPosition(shifted(cuts.cuts[0].marker.x, cuts.cuts[0].marker.y));
    sign->runAction(engine::sequence(engine::delayTime(1.5f), engine::show()));
    itemPanel->runAction(engine::sequence(engine::delayTime(2.0f), engine::moveTo(0.5f, design(-300, kPanelY))));
    knife->runAction(engine::sequence(engine::delayTime(3.0f), engine::moveTo(0.5f, shifted(kKnifeRest.x, kKnifeRest.y)),
                                      engine::callFunc([this] {
                                          ArrowMove(hintHand, shifted(kKnifeHint.x, kKnifeHint.y), kHintAngle, 2);
                                      })));
}

// Takes the first touch, so callers must rule out an empty list before calling it.
void Juice_Level1::followTouch(const engine::Touches& touches) {
    touchPoint = convertToWorldSpace(kitchen::firstTouchIn(this, touches));
}

void Juice_Level1::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    followTouch(touches);
    // taskNumber decides what can be picked up: the knife at 0, the pieces at 1, nothing at 2. The
    // knife is raised to 15 to pass over everything while it is carried; cut() lowers it again.
    if (knife->getBoundingBox().containsPoint(touchPoint) && taskNumber == 0) {
        heldItem = 1;
        hintHand->setVisible(false);
        knife->setLocalZOrder(15);
    }
    // Piece 2 is the handle for the whole stack. It exists for every fruit, as the smallest count
    // is 3, but is tested for null because no pieces exist before a pick.
    engine::Sprite* second = fruitPieces[2];
    if (taskNumber == 1 && second && second->getBoundingBox().containsPoint(touchPoint)) {
        heldItem = 2;
        kitchen::playOnce(kClick);
        hintHand->setVisible(false);
        dropTarget->setPosition(shifted(850, 500));
        ArrowMove(hintHand, shifted(810, 500), kHintAngle, 2);
        // One below the jug's front picture at 11, so the carried pieces pass behind it.
        for (int k = 1; k <= pieces(); ++k) fruitPieces[static_cast<std::size_t>(k)]->setLocalZOrder(10);
    }
}

void Juice_Level1::onTouchesMoved(const engine::Touches& touches) {
    if (touches.empty()) return;
    followTouch(touches);
    kitchen::logPoint("Move", touchPoint);
    if (heldItem == 1) {
        knife->setPosition(touchPoint);
        // The probe sits up and to the right of the finger, away from the handle, so that the cut
        // is triggered there and not at the touch point.
        knifeProbe->setPosition(touchPoint + engine::Vec2(80 * scaleX, 135 * scaleY));
        // The knife's tag lets only the next cut run, one a move event.
        const engine::Rect probe = knifeProbe->getBoundingBox();
        for (int k = 1; k < pieces(); ++k) {
            if (probe.intersectsRect(marker()->getBoundingBox()) && knife->getTag() == k - 1) {
                cut(k);
                // cut() has already raised the tag to k and moved the marker on, so staying in the
                // loop could start cut k + 1 from the same finger position.
                break;
            }
        }
    } else if (heldItem == 2) {
        const float spacing = 15 * scaleX;
        // Spreads the pieces around the finger, piece 1 rightmost. Before scaling, six pieces
        // stand at +30, +15, 0, -15, -30 and -45, and four at +15, 0, -15 and -30.
        const float first = pieces() == 6 ? 2 * spacing : spacing;
        for (int k = 1; k <= pieces(); ++k)
            fruitPieces[static_cast<std::size_t>(k)]->setPosition(
                {touchPoint.x + first - spacing * static_cast<float>(k - 1), touchPoint.y});
        // Piece 1 leads on the right, so it alone is tested. fillJug() clears heldItem, which
        // keeps later move events from starting the filling again.
        if (fruitPieces[1]->getBoundingBox().intersectsRect(dropTarget->getBoundingBox())) fillJug();
    }
}

// One knife stroke: down and up with the cutting sound, then piece k slides to its slot.
void Juice_Level1::cut(int k) {
    const FruitCuts& cuts = cutsOf(fruit());
    const Cut& row = cuts.cuts[static_cast<std::size_t>(k - 1)];
    const int n = pieces();
    const bool last = k == n - 1;
    TouchStatus(false);
    // Lets go of the knife in code, so that lifting the finger during the stroke does not make
    // onTouchesEnded() send it home as well.
    heldItem = 0;
    onFeedBackSound();
    // Puts the blade between piece k and the uncut rest. Pieces already cut keep higher layers, 10
    // for the first and 9 for the second, so each overlaps the one after it.
    for (int rest = k + 1; rest <= n; ++rest) fruitPieces[static_cast<std::size_t>(rest)]->setLocalZOrder(1);
    knife->setLocalZOrder(2);
    fruitPieces[static_cast<std::size_t>(k)]->setLocalZOrder(11 - k);
    marker()->setVisible(false);
    knife->setTag(k);

    // Four moves of half a second make a stroke of 2 s. The piece starts to slide at 1.3 s, while
    // the knife is on its way up, and is in place at 1.8 s.
    std::vector<engine::ActionPtr> stroke{engine::moveTo(0.5f, shifted(row.a.x, row.a.y)),
                                          engine::callFunc([this] { DelaySound(6); }),
                                          engine::moveTo(0.5f, shifted(row.b.x, row.b.y)),
                                          engine::callFunc([this] { DelaySound(99); }),
                                          engine::moveTo(0.5f, shifted(row.c.x, row.c.y))};
    // After the last cut the knife leaves the screen and the input stays off; it is the jug's
    // arrival that turns it on again. Otherwise the knife returns to rest, ready for the next cut.
    if (last) {
        stroke.push_back(engine::moveTo(0.5f, shifted(cuts.exit.x, cuts.exit.y)));
    } else {
        stroke.push_back(engine::moveTo(0.5f, shifted(kKnifeRest.x, kKnifeRest.y)));
        stroke.push_back(engine::callFunc([this] { ArrowMove(hintHand, shifted(kKnifeHint.x, kKnifeHint.y), kHintAngle, 2); }));
        stroke.push_back(engine::callFunc([this] { TouchStatus(true); }));
    }
    knife->runAction(engine::sequence(std::move(stroke)));
    fruitPieces[static_cast<std::size_t>(k)]->runAction(
        engine::sequence(engine::delayTime(1.3f), engine::moveTo(0.5f, boardSlot(k))));

    if (!last) {
        // cuts is indexed from 0, so entry k is the cut after this one. Its marker is placed now
        // but shown only at 2 s, when the knife is back.
        const Cut& next = cuts.cuts[static_cast<std::size_t>(k)];
        marker()->setPosition(shifted(next.marker.x, next.marker.y));
        marker()->runAction(engine::sequence(engine::delayTime(2.0f), engine::show()));
        return;
    }
    taskNumber = 1;
    const engine::Vec2 jugAt = shifted(870, 290);
    // The jug waits for the 2 s stroke to end. Both halves get the same delay and duration so that
    // they arrive as one, and only the front one carries the hint and the input switch.
    jugBack->runAction(engine::sequence(engine::delayTime(2.0f), engine::moveTo(1.0f, jugAt)));
    jugFront->runAction(engine::sequence(engine::delayTime(2.0f), engine::moveTo(1.0f, jugAt),
                                         engine::callFunc([this] { ArrowMove(hintHand, design(kPiecesHint.x, kPiecesHint.y), kHintAngle, 2); }),
                                         engine::callFunc([this] { TouchStatus(true); })));
}

// The pieces jump into the jug one after another, between its body and its front.
void Juice_Level1::fillJug() {
    const FruitCuts& cuts = cutsOf(fruit());
    const int n = pieces();
    if (cuts.inputOffWhileFilling) TouchStatus(false);
    onFeedBackSound();
    // With nothing held, the lift of the finger no longer sends the pieces back to the board.
    heldItem = -1;
    hintHand->setVisible(false);
    // Layers the pieces inside the jug: body at 1, pieces at 2, front at 3.
    jugBack->setLocalZOrder(1);
    for (int k = 1; k <= n; ++k) fruitPieces[static_cast<std::size_t>(k)]->setLocalZOrder(2);
    jugFront->setLocalZOrder(3);
    for (int k = 1; k <= n; ++k) {
        const engine::Vec2 place = cuts.jugPlaces[static_cast<std::size_t>(k - 1)];
        Jug_Fill_Pos[static_cast<std::size_t>(k)] = shifted(place.x, place.y);
    }
    for (int k = 1; k <= n; ++k) {
        if (n > 3) jugFillIndex = k;
        const engine::Vec2 landing = Jug_Fill_Pos[static_cast<std::size_t>(k)];
        // Either every piece makes the same half turn, or the turn grows with its number, from 135
        // degrees for piece 1 to 210 for piece 6, so they come to rest at different angles.
        const float turn = cuts.allTurnHalfWay ? 180.0f : 120.0f + 15.0f * static_cast<float>(k);
        // Piece k starts 0.25 s after the one before it, jumps to a point above the jug, drops to
        // its place while shrinking and turning, then hops twice on the spot.
        fruitPieces[static_cast<std::size_t>(k)]->runAction(engine::sequence(
            engine::delayTime(0.25f * static_cast<float>(k - 1)),
            engine::jumpTo(0.5f, shifted(855, 600), 150 * scaleY, 1),
            engine::spawn(engine::moveTo(0.5f, landing), engine::scaleTo(0.5f, cuts.jugScale * baseScale),
                          engine::rotateBy(0.5f, turn)),
            engine::jumpTo(0.5f, landing, 30 * scaleY, 2)));
    }
    taskNumber = 2;
    // fillSeconds must cover the last piece's 1.5 s flight plus its delay: 0.5 + 1.5 = 2 s for
    // three pieces, and 1.25 + 1.5 = 2.75 s for six, whose row allows 3.
    runAction(engine::sequence(engine::delayTime(cuts.fillSeconds), engine::callFunc([this] { DelayTask(2); })));
    if (ticks.size() > 1) ticks[1]->setVisible(true);
}

// Reached with something still held only when no cut or filling took it over. The tool or the
// pieces then go back, with the input off so they cannot be caught on the way.
void Juice_Level1::onTouchesEnded(const engine::Touches& touches) {
    if (heldItem == 1) {
        kitchen::playOnce("tool_back_to_place.mp3");
        TouchStatus(false);
        knife->runAction(engine::sequence(
            engine::moveTo(0.25f, shifted(kKnifeRest.x, kKnifeRest.y)),
            engine::callFunc([this] { ArrowMove(hintHand, shifted(kKnifeHint.x, kKnifeHint.y), kHintAngle, 2); }),
            engine::callFunc([this] { TouchStatus(true); })));
    } else if (heldItem == 2) {
        TouchStatus(false);
        const int n = pieces();
        for (int k = 1; k <= n; ++k) {
            std::vector<engine::ActionPtr> back{engine::moveTo(0.5f, boardSlot(k))};
            // All pieces travel for the same half second, so one of them is enough to bring back
            // the hint and the input, once.
            if (k == n) {
                back.push_back(engine::callFunc([this] { ArrowMove(hintHand, design(kPiecesHint.x, kPiecesHint.y), kHintAngle, 2); }));
                back.push_back(engine::callFunc([this] { TouchStatus(true); }));
            }
            fruitPieces[static_cast<std::size_t>(k)]->runAction(engine::sequence(std::move(back)));
        }
    }
    heldItem = -1;
}
