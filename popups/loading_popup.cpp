// The loading popup: mode 199 of the multi-purpose popup. A loading picture with a progress
// bar covers the screen; part-way the host may show an interstitial; when the bar is done the
// screen named by loadingScreenTag opens.
#include <string>

#include "app/admob_helper.h"
#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "engine/action.h"
#include "engine/log.h"
#include "app/step_registry.h"
#include "popups/ring_alert_extra.h"

namespace {

constexpr float kStepInterval = 0.01f;
constexpr double kPercentPerTick = 0.2;
constexpr float kLoadingGlobalZ = 15;  // above everything else, the advertising layer included
constexpr int kWebPosterTag = 102;
constexpr const char* kUpdateKey = "updateLines";

using scene_helpers::pictureOrEmpty;

void liftSubtree(engine::Node* root, float globalZ) {
    engine::visitTree(root, [globalZ](engine::Node* node) { node->setGlobalZOrder(globalZ); });
}

}  // namespace

std::map<int, RingAlertExtra::Destination>& RingAlertExtra::loadingDestinations() {
    // loadingScreenTag -> the screen's opener: every step by its tag (the one value the game
    // sets is 4, omelet step 4).
    static std::map<int, Destination> destinations = [] {
        std::map<int, Destination> steps;
        for (const StepDefinition* step : step_registry::allSteps()) {
            const std::string name = step->name;
            steps[step_registry::tagOf(*step)] = [name] { step_registry::open(name); };
        }
        return steps;
    }();
    return destinations;
}

void RingAlertExtra::buildLoading() {
    AdmobHelper::hideAd();

    std::shared_ptr<engine::Layer> layer = engine::Layer::create();
    layer->setName("loadingLayer");
    addChild(layer, 50);
    loadingLayer = layer.get();

    engine::SpritePtr background = pictureOrEmpty("loading_bg.png");
    background->setPosition(design(512, 384));
    background->setScale(scaleX, scaleY);
    loadingLayer->addChild(background);

    engine::SpritePtr rays = pictureOrEmpty("loading_rays.png");
    rays->setPosition(design(512, 475));
    rays->setScale(baseScale);
    loadingLayer->addChild(rays);
    rays->runAction(engine::repeatForever(engine::rotateBy(5.0f, 360)));

    engine::SpritePtr title = pictureOrEmpty("title.png");
    title->setPosition(design(512, 475));
    title->setScale(0.5f * baseScale);
    loadingLayer->addChild(title);
    title->runAction(engine::repeatForever(engine::sequence(engine::scaleTo(0.5f, baseScale, 0.95f * baseScale),
                                                            engine::scaleTo(0.5f, 0.95f * baseScale, baseScale),
                                                            engine::scaleTo(0.5f, baseScale))));

    engine::SpritePtr barBack = pictureOrEmpty("loading_bar_back.png");
    barBack->setPosition(design(512, 250));
    barBack->setScale(baseScale);
    loadingLayer->addChild(barBack);

    std::shared_ptr<engine::ProgressTimer> bar = engine::ProgressTimer::create(pictureOrEmpty("loadnig_line_inside.png"));
    bar->setName("loadingBar");
    bar->setMidpoint({0.0f, 0.5f});       // fills from the left edge
    bar->setBarChangeRate({1.0f, 0.0f});  // horizontally only
    bar->setPercentage(0);
    bar->setPosition(243, 23);
    barBack->addChild(bar);
    loadingBar = bar.get();

    liftSubtree(loadingLayer, kLoadingGlobalZ);
    schedule([this](float) { updateLines(); }, kStepInterval, kUpdateKey);
}

// The arithmetic is the one the timing rests on: the bar holds a float, the steps and the
// finish threshold are computed in double. With the target at 40 the bar finishes at tick 204
// (40.8 %), with 99 at tick 499 (99.8 %).
void RingAlertExtra::updateLines() {
    if (!loadingBar) return;
    const float percent = loadingBar->getPercentage();
    if (percent == 0) AdmobHelper::isAvailAd();
    if (percent == loadingTarget) {
        if (gameState.adTypeIndex == 1) {
            if (gameState.isAvail) {
                gameState.isAvail = false;
            } else {
                loadingTarget = 99.0f;
            }
            AdmobHelper::loadAdmob();
        }
        gameState.adTypeIndex = 0;
    }
    const double finish = static_cast<double>(loadingTarget) + 0.5;
    if (percent >= finish) return;
    ++loadingTicks;
    loadingBar->setPercentage(static_cast<float>(loadingTicks * kPercentPerTick));
    if (loadingBar->getPercentage() >= finish) {
        ++loadingTicks;
        loadingBar->setPercentage(static_cast<float>(loadingTicks * kPercentPerTick));
        finishLoading();
    }
}

void RingAlertExtra::finishLoading() {
    if (engine::Node* parent = getParent()) {
        if (engine::Node* poster = parent->getChildByTag(kWebPosterTag)) parent->removeChild(poster, true);
    }
    unschedule(kUpdateKey);
    loadingLayer->removeFromParent();
    loadingLayer = nullptr;
    loadingBar = nullptr;

    const auto destination = loadingDestinations().find(gameState.loadingScreenTag);
    if (destination == loadingDestinations().end() || !destination->second) {
        engine::log("Loading popup: no screen to open for loadingScreenTag %d", gameState.loadingScreenTag);
        return;
    }
    destination->second();
}
