#include "levels/omelet/omelet_level3.h"

#include <cstdio>
#include <string>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/next_reveal.h"
#include "levels/kitchen/step_setup.h"

namespace {

constexpr const char* kClick = "playSound.mp3";
constexpr const char* kOmelet = "omalte_final_omlate1.png";

}  // namespace

std::shared_ptr<engine::Scene> Omelet_Level3::createScene() { return createStepScene<Omelet_Level3>(); }

std::shared_ptr<Omelet_Level3> Omelet_Level3::create() { return createStep<Omelet_Level3>(); }

Omelet_Level3::Omelet_Level3() : LevelFrame(kStep) {}

Omelet_Level3::~Omelet_Level3() = default;

bool Omelet_Level3::init() { return setUpStep(kitchen::kitchenOf(kStep)); }

std::string Omelet_Level3::toppingPicture(int category, int item) {
    static const char* const formats[] = {"omalte_fruit_item%d.png", "omalte_vegetable_item%d.png",
                                          "omalte_meat_item%d.png"};
    if (category < 1 || category > 3) return {};
    char name[64];
    std::snprintf(name, sizeof name, formats[category - 1], item);
    return name;
}

void Omelet_Level3::addSprites() {
    scroller.build(*this, omeletToppings(),
                   {[this](engine::Node* sender) { FruitChange(sender); },
                    [this](engine::Node* sender) { VegetableChange(sender); },
                    [this](engine::Node* sender) { MeatChange(sender); }});

    plate = kitchen::addPicture(*this, "omalte_plate1.png", "plate", design(514, 193), baseScale, 0);
    omeletPicture = kitchen::addPicture(*this, kOmelet, "omeletPicture", design(512, 209), baseScale, 0);
    finalOmelet = omeletPicture;  // what the frame's hand-over saves
    omeletTapArea = kitchen::addPicture(*this, kOmelet, "omeletTapArea", design(512, 209),
                                        static_cast<float>(0.7 * static_cast<double>(baseScale)), -10);
    hintHand[0] = kitchen::addPicture(*this, "Indication_Hand.png", "hintHand", design(510, 210), baseScale, 10);
    hintHand[0]->setVisible(false);
}

// This run's decorated omelet is written only when Next is pressed; until then no older one
// may stand in for it in steps 4 and 5 (a failed save then leaves no file at all).
void Omelet_Level3::startKitchen() {
    engine::FileUtils& files = engine::files();
    const std::string path = files.writablePath() + kDecoratedOmeletFile;
    if (files.exists(path)) files.remove(path);
}

void Omelet_Level3::btnAction(engine::Node* sender) { scroller.btnAction(sender); }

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

void Omelet_Level3::choose(int category, int item) {
    if (category == 1) chosenFruit = item;
    if (category == 2) chosenVegetable = item;
    if (category == 3) chosenMeat = item;
    if (firstChoiceMade) return;
    firstChoiceMade = true;
    engine::Sprite* hand = hintHand[0];
    hand->runAction(engine::repeatForever(engine::sequence(
        engine::show(), engine::scaleTo(0.3f, static_cast<float>(1.1 * static_cast<double>(baseScale))),
        engine::scaleTo(0.3f, baseScale), engine::hide(), engine::delayTime(0.7f))));
}

void Omelet_Level3::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    const engine::Vec2 location = convertToNodeSpace(touches.front()->getLocation());
    const engine::Vec2 onOmelet = omeletPicture->convertToNodeSpace(touches.front()->getLocation());
    if (notesLayer->isVisible()) return;
    if (!omeletTapArea->getBoundingBox().containsPoint(location)) return;

    kitchen::playOnce(kClick);
    hintHand[0]->stopAllActions();
    hintHand[0]->setVisible(false);

    const int category = scroller.currentCategory;
    const int item = chosenIn(category);
    if (item == 0) return;
    engine::SpritePtr topping = engine::Sprite::create(toppingPicture(category, item));
    if (topping) {
        topping->setName("topping");
        topping->setPosition(onOmelet);
        omeletPicture->addChild(topping, kToppingDrawOrder);
    }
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
    engine::log("Move: X= %f  and  Y=%f", location.x, location.y);
    engine::log("temploc loc: X= %f  and  Y=%f", onPanel.x, onPanel.y);
}
