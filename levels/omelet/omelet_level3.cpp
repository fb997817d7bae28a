/*
 * Lets the player put toppings on the omelet and turns the result into a picture file. Picks from
 * the scroller are stored one per category by choose; a tap on the omelet takes the pick of the
 * scroller's current category and adds its picture as a child of the omelet sprite, so omelet and
 * toppings draw as one. The second category used reveals Next, and leaveOwnWay then draws that
 * sprite with its children into a render texture and saves it.
 */
#include "levels/omelet/omelet_level3.h"

#include <cstdio>
#include <string>

#include "app/game_state.h"
#include "app/step_registry.h"
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/render_texture.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/next_reveal.h"
#include "levels/omelet/omelet_dish.h"
#include "popups/ring_alert_extra.h"

namespace {

constexpr const char* kOmelet = "omalte_final_omlate1.png";


using namespace step_rows;
using namespace omelet_dish;

const StepData kFrame{
    setUp(kPlainBackground, kNotShifted, B::Hidden, P::None, false, Off::Never),
    bar(10, kNext, 595, 590, false),
    {"omelete_note.png", 5, xs(246), kOmeletY, kAllTicks, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, ownWay, false, none},
    {open1(), close2()},
    noDrag,
    {nothing1, revealFirework, {}},
    StartHook::None};

// Each triple holds a first item, a last item and their category: item 7 lies in 5 to 9 and so
// belongs to category 2.
const kitchen::StepSetUp kKitchen{0, false, {}, kitchen::PickerSwitch::ScrollThenCategories, {{1, 4, 1}, {5, 9, 2}, {10, 14, 3}}};

const StepRegistration registered{{Omelet_Level3::kName, "onOmeletLevel3", 1, 3, &Omelet_Level3::createScene}};

}  // namespace

const ChoiceScrollerData& Omelet_Level3::toppings() { return toppingChoices(); }

std::shared_ptr<engine::Scene> Omelet_Level3::createScene() { return createStepScene<Omelet_Level3>(); }

Omelet_Level3::Omelet_Level3() : KitchenStep(kName, kFrame, kKitchen) {}

Omelet_Level3::~Omelet_Level3() = default;

std::string Omelet_Level3::toppingPicture(int category, int item) {
    static const char* const formats[] = {"omalte_fruit_item%d.png", "omalte_vegetable_item%d.png",
                                          "omalte_meat_item%d.png"};
    // Keeps the index below within the three formats: category 3 reads formats[2], while 0 or 4
    // gives an empty name. Category 2 with item 3 gives omalte_vegetable_item3.png.
    if (category < 1 || category > 3) return {};
    char name[64];
    std::snprintf(name, sizeof name, formats[category - 1], item);
    return name;
}

void Omelet_Level3::addSprites() {
    scroller.build(*this, toppings(),
                   {[this](engine::Node* sender) { FruitChange(sender); },
                    [this](engine::Node* sender) { VegetableChange(sender); },
                    [this](engine::Node* sender) { MeatChange(sender); }});

    plate = kitchen::addPicture(*this, "omalte_plate1.png", "plate", design(514, 193), baseScale, 0);
    omeletPicture = kitchen::addPicture(*this, kOmelet, "omeletPicture", design(512, 209), baseScale, 0);
    // Same picture and place as the omelet but 0.7 of its size, so taps near the omelet's edge
    // miss and toppings are placed well inside it. Order -10 puts it behind the plate and the
    // omelet.
    omeletTapArea = kitchen::addPicture(*this, kOmelet, "omeletTapArea", design(512, 209),
                                        static_cast<float>(0.7 * static_cast<double>(baseScale)), -10);
    hintHand = kitchen::addPicture(*this, "Indication_Hand.png", "hintHand", design(510, 210), baseScale, 10);
    hintHand->setVisible(false);
}

// This play's decorated omelet is written only when Next is pressed; until then no older one
// may stand in for it in steps 4 and 5. It is one of the run's own files: a save the folder
// refuses is kept in memory, and an older file is never read in its place.
void Omelet_Level3::startKitchen() {
    engine::FileUtils& files = engine::files();
    const std::string path = files.writablePath() + kDecoratedOmeletFile;
    files.startOwnFile(path);
    files.remove(path);
}

void Omelet_Level3::btnAction(engine::Node* sender) { scroller.btnAction(sender); }

// A pick of 0 means there is nothing to choose, and the earlier fruit stays chosen. The other two
// handlers work the same way.
void Omelet_Level3::FruitChange(engine::Node* sender) {
    if (const int item = scroller.unlockedPick(1, sender)) choose(1, item);
}

void Omelet_Level3::VegetableChange(engine::Node* sender) {
    if (const int item = scroller.unlockedPick(2, sender)) choose(2, item);
}

void Omelet_Level3::MeatChange(engine::Node* sender) {
    if (const int item = scroller.unlockedPick(3, sender)) choose(3, item);
}

int Omelet_Level3::chosenIn(int category) const {
    switch (category) {
        case 1: return chosenFruit;
        case 2: return chosenVegetable;
        case 3: return chosenMeat;
        default: return 0;
    }
}

// Each category keeps its own item, so returning to a category in the scroller makes its old pick
// current again. The first choice of the step also starts the pointing hand, once.
void Omelet_Level3::choose(int category, int item) {
    if (category == 1) chosenFruit = item;
    if (category == 2) chosenVegetable = item;
    if (category == 3) chosenMeat = item;
    if (firstChoiceMade) return;
    firstChoiceMade = true;
    engine::Sprite* hand = hintHand;
    // One round lasts 1.3 s: 0.3 growing to 1.1 times baseScale, 0.3 shrinking back, 0.7 hidden.
    // It repeats until a tap on the omelet stops it.
    hand->runAction(engine::repeatForever(engine::sequence(
        engine::show(), engine::scaleTo(0.3f, static_cast<float>(1.1 * static_cast<double>(baseScale))),
        engine::scaleTo(0.3f, baseScale), engine::hide(), engine::delayTime(0.7f))));
}

void Omelet_Level3::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    // Two coordinate systems are needed: the tap area's box is in the step's, while a topping,
    // being a child of the omelet, is placed in the omelet's own.
    const engine::Vec2 location = convertToNodeSpace(touches.front()->getLocation());
    const engine::Vec2 onOmelet = omeletPicture->convertToNodeSpace(touches.front()->getLocation());
    if (notesLayer->isVisible()) return;
    if (!omeletTapArea->getBoundingBox().containsPoint(location)) return;

    kitchen::playOnce(kClick);
    hintHand->stopAllActions();
    hintHand->setVisible(false);

    const int category = scroller.currentCategory;
    const int item = chosenIn(category);
    if (item == 0) return;
    engine::SpritePtr topping = engine::Sprite::create(toppingPicture(category, item));
    if (topping) {
        topping->setName("topping");
        topping->setPosition(onOmelet);
        omeletPicture->addChild(topping, kToppingDrawOrder);
    }
    // A category counts the first time it is used: three fruits leave the count at 1, a meat then
    // makes it 2. Slot 0 of the array goes unused, as categories start at 1.
    if (!categoryUsed[static_cast<std::size_t>(category)]) {
        categoryUsed[static_cast<std::size_t>(category)] = true;
        ++usedCategoryCount;
    }
    if (usedCategoryCount > 1 && background->getTag() != kFinishedTag) {
        background->setTag(kFinishedTag);
        if (!nextButton->isVisible()) revealNextButton(*this, true);
    }
}

void Omelet_Level3::onTouchesMoved(const engine::Touches&) {}

void Omelet_Level3::onTouchesEnded(const engine::Touches& touches) {
    if (touches.empty()) return;
    const engine::Vec2 world = touches.front()->getLocation();
    const engine::Vec2 location = convertToNodeSpace(world);
    const engine::Vec2 onPanel = scroller.categoryPanel->convertToNodeSpace(world);
    kitchen::logPoint("Move", location);
    kitchen::logPoint("temploc loc", onPanel);
}

// The decorated omelet's picture for steps 4 and 5, then the loading popup to step 4.
void Omelet_Level3::leaveOwnWay(int) {
    gameState.adTypeIndex = 1;
    // The name must equal the kName that step 4 registers; when the lookup finds nothing, the tag
    // becomes 0.
    const StepDefinition* next = step_registry::find("Omelet_Level4");
    gameState.loadingScreenTag = next ? step_registry::tagOf(*next) : 0;
    TouchStatus(false);
    RingAlertExtra::open(this, RingAlertExtra::loadingPopup);
    saveDecoratedOmelet();
}

// The decorated omelet at its on-screen size, on a transparent canvas of exactly that size.
void Omelet_Level3::saveDecoratedOmelet() {
    if (!omeletPicture) return;
    const engine::Size picture = omeletPicture->getContentSize();
    // The canvas is measured in scaled pixels: a picture 600 wide at baseScale 0.5 gives 300. The
    // file therefore already carries the scale, and a topping's part beyond the omelet picture's
    // rectangle is cut off.
    const int width = engine::clampedInt(picture.width * baseScale);
    const int height = engine::clampedInt(picture.height * baseScale);
    engine::RenderTexturePtr canvas = engine::RenderTexture::create(width, height);
    if (!canvas) return;
    canvas->begin();
    // Drawing uses the sprite's own position, so it is moved to the canvas centre first. That also
    // displaces the omelet on screen, which is why it is hidden once drawn.
    omeletPicture->setPosition(static_cast<float>(width / 2), static_cast<float>(height / 2));
    canvas->drawNode(omeletPicture);
    omeletPicture->setVisible(false);
    canvas->end();
    if (!canvas->saveToFile(kDecoratedOmeletFile, engine::ImageFormat::Png)) {
        // Kept in memory when the folder refused it; otherwise steps 4 and 5 take their
        // missing-file path rather than show an older omelet as this one.
        const std::string path = engine::files().writablePath() + kDecoratedOmeletFile;
        if (!engine::files().keptInMemory(path)) engine::files().remove(path);
        engine::log("The decorated omelet could not be saved");
    }

    // Reached after a failed save too, since it uses the canvas and not the file. The flip turns
    // the picture upright, as a render texture's rows run from bottom to top.
    engine::SpritePtr shown = engine::Sprite::createWithTexture(canvas->getTexture());
    if (!shown) return;
    shown->setFlippedY(true);
    shown->setPosition(design(700, 555));
    addChild(shown, 0);
}
