/*
 * Bakes the filled mould by leaving the work to the kitchen's oven. Set-up builds the hand-over,
 * then the oven on top of it, then one set of mould pieces on each of the oven's two trays. The
 * start hook and the touches go straight to the oven, which calls back into the step with a number
 * for DelayTask or to run ToolEntry again. DelayTask is where the baking shows, and the frame's
 * Next row then opens the following step.
 */
#include "levels/eggmuffin/egg_muffin_4.h"

#include <string>

#include "app/step_registry.h"
#include "levels/eggmuffin/eggmuffin_mould.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace {

using namespace step_rows;
using namespace eggmuffin_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", 434, B::Shown, P::Admob, true, Off::BeforeNote),
    bar(10, kNext, 585, 590, false),
    {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
    {G::NotesLayer, G::None, G::NotesLayer, G::NotesLayer},
    {kClick, NextPress::NextWait1, openStepInputOff("Egg_Muffin_5", 73), true, none},
    {open1(), close2(), stopAll()},
    noDrag,
    {success(Burst::Stars, Voice::Always), revealSparkle, {}},
    StartHook::ToolEntry};

// Steps are opened by name: the string in a step's Next row reaches step_registry::open, so it
// must match the kName registered here.
const StepRegistration registered{{Egg_Muffin_4::kName, "onEgg_Muffin_4", 7, 4, &Egg_Muffin_4::createScene}};

}  // namespace

const kitchen::HandOverRow Egg_Muffin_4::kHandOver{{0, 0}, {0, 0}, 16, false, false, kitchen::HintStyle::ArrowHand};

const kitchen::OvenRow Egg_Muffin_4::kOven{{434, 423}, "EM_screen3_mold_back.png", {1637, 215}, 1.0f, {737, 215},
                                           {425, 617}, {308, 341}, 1.0f, 0.6f, 0, {806, 386}, {422, 608},
                                           {679, 682}, 2.0f, 3.0f, {308, 141}, 1.0f};

std::shared_ptr<engine::Scene> Egg_Muffin_4::createScene() { return createStepScene<Egg_Muffin_4>(); }

Egg_Muffin_4::Egg_Muffin_4() : NextDisablingStep(kName, kFrame, kitchen::plainSetUp()) {}

Egg_Muffin_4::~Egg_Muffin_4() = default;

void Egg_Muffin_4::addBeforeMenuBar() {
    NextDisablingStep::addBeforeMenuBar();
    table = kitchen::addPicture(*this, "crossiant_table1.png", "table", design(512, 275));
    table->setScale(scaleX, scaleY);
}

void Egg_Muffin_4::addSprites() {
    handOver.build(*this, kHandOver);
    // Needs the hand-over already built. The trays used below exist only after this call.
    oven.build(*this, kOven, handOver, [this](int n) { DelayTask(n); }, [this] { ToolEntry(); });
    const MouldParts in = addMouldParts(*oven.innerTray, "cupsIn", "mouldCentreIn", "mouldFrontIn");
    const MouldParts out = addMouldParts(*oven.outerTray, "cupsOut", "mouldCentreOut", "mouldFrontOut");
    cupsIn = in.cups;
    cupsOut = out.cups;
    mouldCentreIn = in.centre;
    mouldFrontIn = in.front;
    mouldCentreOut = out.centre;
    mouldFrontOut = out.front;
}

void Egg_Muffin_4::ToolEntry() { oven.ToolEntry(); }

void Egg_Muffin_4::DelayTask(int n) {
    if (n != 3 && n != 4) return;
    // For cup 2, code 3 gives "EM_screen3_mold_2_1.png" and code 4 gives
    // "EM_screen3_mold_2_2.png".
    const std::string baked = n == 3 ? "_1.png" : "_2.png";
    // Only the inner tray's cups change; those on the outer tray keep their first pictures.
    for (std::size_t k = 1; k <= cupsIn.size(); ++k)
        cupsIn[k - 1]->setTexture("EM_screen3_mold_" + std::to_string(k) + baked);
}

void Egg_Muffin_4::onTouchesBegan(const engine::Touches& touches) { oven.touchesBegan(touches); }
void Egg_Muffin_4::onTouchesMoved(const engine::Touches& touches) { oven.touchesMoved(touches); }
void Egg_Muffin_4::onTouchesEnded(const engine::Touches& touches) { oven.touchesEnded(touches); }
