#include "levels/juice/juice_level3.h"

#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/frame/step_rows.h"
#include "levels/juice/juice_dish.h"

namespace {

using namespace step_rows;
using namespace juice_dish;

const StepData kFrame{
    setUp(kPlainBackground, 512, B::Shown, P::None, false, Off::Never),
    bar(10, kNext, 585, kNoIngredients, true, 0),
    {"juice_note.png", 2, xs(263), kJuiceY, kAllTicks, kAtOrigin},
    {G::None, G::None, G::None, G::None},
    {kClick, NextPress::DishHandler, none, false, dishPhotoFade},
    {looped(5, "stir the batter.mp3"), {7, "drinkGlass.mp3", true, 0.4f}, stopAllMusicBack()},
    noDrag,
    {success(Burst::Particles, Voice::Always), firework, {}},
    StartHook::None};

const kitchen::StepSetUp kKitchen{0, false, {}, kitchen::PickerSwitch::ScrollThenItems, {{51, 54, 1}}};

const StepRegistration registered{{Juice_Level3::kName, "onjuice3", 5, 3, &Juice_Level3::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Juice_Level3::createScene() { return createStepScene<Juice_Level3>(); }

Juice_Level3::Juice_Level3() : KitchenStep(kName, kFrame, kKitchen) {}

Juice_Level3::~Juice_Level3() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Juice_Level3::addSprites() {}

// While the finger holds the straw, the juice sinks one unit a frame; the Next button comes
// after the first 10 units, once.
void Juice_Level3::pollStep() {
    drainGlass();
    KitchenStep::pollStep();
}

void Juice_Level3::drainGlass() {
    if (!sipping || !servingGlass || !glassJuice || !glassJuiceShade) return;
    const float half = servingGlass->getContentSize().height / 2;
    if (glassJuice->getPositionY() < half - 300) return;
    glassJuiceShade->setPositionY(glassJuiceShade->getPositionY() - 1);
    glassJuice->setPositionY(glassJuice->getPositionY() - 1);
    if (glassJuice->getPositionY() > half - 10 || !nextButton || nextButton->isVisible() || drinkFinished) return;
    drinkFinished = true;
    nextButton->setEnabled(true);
    const engine::Size size = nextButton->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    nextButton->runAction(engine::sequence(engine::delayTime(0.5f), engine::show(),
                                           engine::callFunc([this, centre] { DelayParticle(2, nextButton, centre); }),
                                           engine::delayTime(1.0f), engine::callFunc([this] { onFeedBackSound(); })));
}
