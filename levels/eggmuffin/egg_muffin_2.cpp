#include "levels/eggmuffin/egg_muffin_2.h"

#include "app/step_registry.h"
#include "engine/engine.h"
#include "engine/particle_system.h"
#include "engine/texture.h"
#include "levels/eggmuffin/eggmuffin_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace eggmuffin_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", kNotShifted, B::Shown, P::ChartBoost, true, Off::Never, "isEggMuffinsPlayed"),
    bar(10, kNext, 585, 590, false),
    {"egg_muffin_note.png", 6, xs(275), kSixY, ticks({0, 1, 3}), kAtOrigin},
    {G::NotesLayer, G::None, G::NotesLayer, G::NotesLayer},
    {kClick, NextPress::NextWait1, openStepInputOff("Egg_Muffin_3"), true, none},
    {open1(), close2(), looped(3, "whoo_came.mp3"), once(7, "yogurt.mp3"), stopAll()},
    noDrag,
    {success(Burst::Stars, Voice::Always), revealSparkle, {{5, Burst::VegetablePieces}}},
    StartHook::ToolEntry};


const StepRegistration registered{{Egg_Muffin_2::kName, "onEgg_Muffin_2", 7, 2, &Egg_Muffin_2::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Egg_Muffin_2::createScene() { return createStepScene<Egg_Muffin_2>(); }

Egg_Muffin_2::Egg_Muffin_2() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Egg_Muffin_2::~Egg_Muffin_2() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Egg_Muffin_2::addSprites() {}

// The vegetable pieces show the vegetable of the task.
void Egg_Muffin_2::dressBurst(Burst burst, engine::ParticleSystem& system) {
    if (burst != Burst::VegetablePieces) return;
    const char* picture = nullptr;
    if (toolPhase == 1) picture = "EM_screen2_chili_pic1.png";
    if (toolPhase == 2) picture = "EM_screen2_cucumber_pic2.png";
    if (toolPhase == 3) picture = "EM_screen2_tomato_pic1.png";
    if (!picture) return;
    if (engine::TexturePtr texture = engine::textureCache().addImage(picture)) system.setTexture(texture);
}
