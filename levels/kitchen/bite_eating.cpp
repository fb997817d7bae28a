/*
 * Provides the eating helpers that dish steps share: a label that drops onto a dish, bites taken
 * by tap or by spoon, and the photo of the dish. A bite plays its sound, erases part of a render
 * texture, adds crumbs and reveals the camera button once enough bites are counted; the count
 * lives with the caller and is passed by reference. Later parts of a bite run from timed actions,
 * so the nodes they point to have to outlive those actions. The photo functions share one fixed
 * file, which must not be left holding an older dish.
 */
#include "levels/kitchen/bite_eating.h"

#include <algorithm>
#include <memory>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/renderer.h"
#include "levels/frame/level_frame.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/next_reveal.h"
#include "levels/kitchen/snapshot_erase.h"

namespace bite_eating {

namespace {

float times(float scale, double factor) { return static_cast<float>(static_cast<double>(scale) * factor); }

std::string photoPath() { return engine::files().writablePath() + kPhotoFile; }

// No photo could be made: an older dish must not pass for this one.
void forgetPhoto() {
    engine::FileUtils& files = engine::files();
    const std::string path = photoPath();
    files.startOwnFile(path);
    files.remove(path);
    engine::log("The dish photo could not be saved; no photo is kept");
}

}  // namespace

// delay, scale, overEverything and hidesAtEnd, which hidingDrop() sets, keep LabelDrop's own
// defaults here.
LabelDrop slowDrop(const char* picture, float rest, float high, float low, int drawOrder) {
    return {picture, 900.0f, 1.5f, 0.75f, rest, high, low, drawOrder};
}

LabelDrop hidingDrop(const char* picture, float delay) {
    LabelDrop drop{picture, 1200.0f, 1.0f, 0.75f, 0, -30, 30, 12};
    drop.delay = delay;
    drop.scale = 0.9f;
    drop.overEverything = true;
    drop.hidesAtEnd = true;
    return drop;
}

// x is used as given, in the step's units, while the starting height is a design value that is
// scaled here. The step owns the label; the returned pointer is null when the picture cannot be
// loaded.
engine::Sprite* addLabel(LevelFrame& step, const LabelDrop& drop, float x, const char* name) {
    engine::SpritePtr label = engine::Sprite::create(drop.picture);
    if (!label) return nullptr;
    label->setName(name);
    label->setPosition(x, drop.startDesignY * step.scaleY);
    label->setScale(drop.scale * step.baseScale);
    step.addChild(label, drop.drawOrder);
    if (drop.overEverything) label->setGlobalZOrder(1);
    return label.get();
}

void dropLabel(LevelFrame& step, engine::Sprite* label, const engine::Node* dish, const LabelDrop& drop,
               std::function<void()> touchesOn) {
    if (!label || !dish) return;
    const engine::Vec2 at = dish->getPosition();
    const float b = step.baseScale;
    // Offsets count from the dish's position as it is now and are scaled by baseScale: at 0.5 an
    // offset of -30 ends 15 units below the dish. A dish that moves later is not followed.
    auto height = [&](float offset) { return engine::Vec2(at.x, at.y + offset * b); };
    LevelFrame* frame = &step;
    if (!touchesOn) touchesOn = [frame] { frame->TouchStatus(true); };
    std::vector<engine::ActionPtr> moves;
    if (drop.delay > 0) moves.push_back(engine::delayTime(drop.delay));
    moves.push_back(engine::moveTo(drop.dropSeconds, height(drop.rest)));
    // A label that stays gives touches back at its first landing, before the bounces; one that
    // hides gives them back only after it has gone.
    if (!drop.hidesAtEnd) moves.push_back(engine::callFunc(touchesOn));
    moves.push_back(engine::moveTo(drop.bounceSeconds, height(drop.high)));
    moves.push_back(engine::moveTo(drop.bounceSeconds, height(drop.low)));
    moves.push_back(engine::moveTo(drop.bounceSeconds, height(drop.rest)));
    if (drop.hidesAtEnd) {
        moves.push_back(engine::hide());
        moves.push_back(engine::callFunc(touchesOn));
    }
    label->runAction(engine::sequence(moves));
}

void playBiteVoice(int biteCount) {
    switch (biteCount) {
        case 1: kitchen::playOnce("yummy.mp3"); break;
        case 2: kitchen::playOnce("tasty.mp3"); break;
        case 3: kitchen::playOnce("my_favorite-02.mp3"); break;
        default: break;
    }
}

engine::Node* addCrumbs(engine::Node* parent, engine::Vec2 position, int drawOrder) {
    if (!parent) return nullptr;
    engine::ParticleSystemPtr crumbs = engine::ParticleSystem::create(kCrumbs);
    if (!crumbs) return nullptr;
    crumbs->setName("crumbs");
    crumbs->setPosition(position);
    parent->addChild(crumbs, drawOrder);
    // Gone once the emission has ended and its longest-lived particle has died.
    const engine::ParticleDefinition& definition = crumbs->getDefinition();
    // With a duration of 0.2, a life of 0.5 and a variance of 0.1 the node is removed after 0.8
    // seconds, and the returned pointer must not be used from then on. A negative duration means
    // endless emission, so no removal is planned.
    if (definition.duration >= 0) {
        const float lifetime = definition.duration + definition.life + std::max(definition.lifeVariance, 0.0f);
        crumbs->runAction(engine::sequence(engine::delayTime(lifetime), engine::removeSelf()));
    }
    return crumbs.get();
}

bool tapBite(LevelFrame& step, const TapBite& bite, engine::Vec2 touchPoint, int& biteCount) {
    if (bite.notesGuard && step.notesLayer && step.notesLayer->isVisible()) return false;
    // touchPoint is in the step's coordinates, while a bounding box is in those of the node's
    // parent, so the point goes through world space for each area. Areas that are null or have no
    // parent are skipped, and overlapping areas still give a single bite.
    const engine::Vec2 world = step.convertToWorldSpace(touchPoint);
    const bool onDish = std::any_of(bite.dishAreas.begin(), bite.dishAreas.end(), [world](const engine::Node* area) {
        const engine::Node* parent = area ? area->getParent() : nullptr;
        return parent && area->getBoundingBox().containsPoint(parent->convertToNodeSpace(world));
    });
    bool bitten = false;
    if (onDish) {
        bitten = true;
        if (bite.delayedVoice)
            step.runAction(engine::sequence(engine::delayTime(0.3f), engine::callFunc(bite.delayedVoice)));
        if (bite.label) bite.label->setVisible(false);
        biteCount += 1;
        engine::log("Count=%d", biteCount);
        kitchen::playOnce(kCrunch);
        addCrumbs(&step, touchPoint, bite.crumbsDrawOrder);
        snapshot_erase::eraseAt(bite.texture, bite.stamp, touchPoint);
    }
    const bool once = bite.cameraShown != nullptr;
    // Checked on a miss too, since the count may already have reached the limit. Without
    // cameraShown the button's visibility is the only guard; with it the button is revealed just
    // once, even if it is hidden again later.
    if (biteCount >= bite.bitesForCamera && step.nextButton && !step.nextButton->isVisible() &&
        !(once && *bite.cameraShown)) {
        if (once) *bite.cameraShown = true;
        revealNextButton(step, true);
    }
    return bitten;
}

namespace {

constexpr int kBitesBeforeCamera = 2;
const engine::Vec2 kCrumbsOnSpoon{37, 39};

// The end of a spoon bite (EatingAction): the crunch and crumbs on the spoon, the hint and the
// input back, the camera after the second bite, a last sparkle after the last.
void swallow(LevelFrame& step, const SpoonBites& bites, int bite) {
    kitchen::playOnce(kCrunch);
    addCrumbs(bites.spoon, kCrumbsOnSpoon, 2);
    LevelFrame* frame = &step;
    // Copied out of bites because the action runs half a second later, when the copy kept for this
    // bite may already be gone.
    std::function<void()> hint = bites.handIndication;
    step.runAction(engine::sequence(engine::delayTime(0.5f), engine::callFunc([hint] {
                                        if (hint) hint();
                                    })));
    if (bite == kBitesBeforeCamera && step.nextButton && !step.nextButton->isVisible()) revealNextButton(step, true);
    if (bite == static_cast<int>(bites.masks.size())) {
        engine::Node* front = bites.dishFront;
        step.runAction(engine::sequence(
            engine::callFunc([frame, front] { frame->DelayParticle(1, front, kitchen::contentCentre(front)); }),
            engine::delayTime(0.5f), engine::callFunc([frame] { frame->TouchStatus(true); })));
    }
}

}  // namespace

bool spoonBite(LevelFrame& step, const SpoonBites& bites, engine::Vec2 touchPoint, int& biteCount) {
    engine::Sprite* spoon = bites.spoon;
    const int total = static_cast<int>(bites.masks.size());
    // A bite begins only with the spoon ready, at rest and under the finger, and with a mask left
    // to erase. A refused touch changes nothing, biteCount included.
    if (!spoon || spoon->getTag() != kitchen::kReadyTag || biteCount >= total ||
        spoon->getNumberOfRunningActions() != 0 || !spoon->getBoundingBox().containsPoint(touchPoint))
        return false;

    kitchen::playOnce("playSound.mp3");
    spoon->setTag(kitchen::kUsedTag);
    if (bites.hintHand) {
        bites.hintHand->stopAllActions();
        bites.hintHand->setVisible(false);
    }
    step.TouchStatus(false);
    // Bites count from 1 and masks from 0: the second bite uses masks[1] and, further down,
    // dips[0], as the first bite has no dip.
    const int bite = ++biteCount;
    const auto at = static_cast<std::size_t>(bite - 1);
    engine::Sprite* mask = bites.masks[at];
    engine::RenderTexture* texture = bites.texture;
    engine::Sprite* load = at < bites.loads.size() ? bites.loads[at] : nullptr;
    auto eraseMask = [texture, mask] { snapshot_erase::erase(texture, mask); };
    auto ready = [spoon] { spoon->setTag(kitchen::kReadyTag); };  // Resettag
    LevelFrame* frame = &step;
    auto kept = std::make_shared<SpoonBites>(bites);  // the caller's may be gone when the bite ends
    auto eaten = [frame, kept, bite] { swallow(*frame, *kept, bite); };

    if (bite == 1) {
        if (bites.label) bites.label->setVisible(false);
        // Without a dip to wait for, the first mask is erased at once. The spoon takes 1.0 + 0.3
        // seconds to be ready again, and the load is eaten at 1.4, just after that.
        eraseMask();
        spoon->runAction(engine::sequence(engine::moveTo(1.0f, bites.firstLift), engine::rotateTo(0.3f, -20),
                                          engine::callFunc(ready)));
        if (load)
            load->runAction(engine::sequence(engine::show(), engine::delayTime(1.4f), engine::callFunc(eaten),
                                             engine::hide(), engine::callFunc(eraseMask)));
        return true;
    }
    spoon->setRotation(0);
    // When the list has no dip for this bite, the spoon's present position is used, so it waits
    // half a second in place instead.
    const engine::Vec2 dip = static_cast<std::size_t>(bite - 2) < bites.dips.size() ? bites.dips[static_cast<std::size_t>(bite - 2)]
                                                                                   : spoon->getPosition();
    spoon->runAction(engine::sequence(engine::moveTo(0.5f, dip), engine::callFunc(eraseMask), engine::moveTo(1.0f, bites.lift),
                                      engine::rotateTo(0.3f, -20), engine::callFunc(ready)));
    // The extra 0.5 seconds is the dip: the load appears as the mask is erased and is eaten at 1.9
    // seconds, after the spoon has become ready at 1.8.
    if (load)
        load->runAction(engine::sequence(engine::delayTime(0.5f), engine::show(), engine::delayTime(1.4f),
                                         engine::callFunc(eaten), engine::hide(), engine::callFunc(eraseMask)));
    return true;
}

// True means that the file was written. False covers both a photo kept only in memory and one that
// was dropped, so by itself it does not mean that there is nothing to show.
bool savePhoto(engine::RenderTexture& snapshot) {
    // The photo screen reads this dish's photo back, wherever it ends up.
    engine::files().startOwnFile(photoPath());
    if (snapshot.saveToFile(kPhotoFile, engine::ImageFormat::Jpeg)) return true;
    if (engine::files().keptInMemory(photoPath())) {
        engine::log("The dish photo could not be saved; this dish's is kept in memory");
    } else {
        forgetPhoto();
    }
    return false;
}

bool capturePhoto(LevelFrame& step, engine::RenderTexture* texture, const std::vector<engine::Node*>& nodes,
                  const std::vector<engine::Node*>& hidden) {
    engine::RenderTexturePtr made;  // not part of the scene; held here until it has been saved
    if (!texture) {
        made = engine::RenderTexture::create(engine::clampedInt(step.visibleSize.width),
                                             engine::clampedInt(step.visibleSize.height));
        texture = made.get();
    }
    if (!texture) {
        forgetPhoto();
        return false;
    }
    std::vector<engine::Node*> shown;
    // Only nodes that were visible are noted for showing again, so one that was already hidden
    // stays hidden after the photo.
    for (engine::Node* node : hidden)
        if (node && node->isVisible()) {
            node->setVisible(false);
            shown.push_back(node);
        }
    // Starts from opaque black, so nothing of an earlier drawing remains. The nodes then go in by
    // list order, later ones over earlier ones, and null entries are skipped.
    texture->clear(0, 0, 0, 1);
    texture->begin();
    for (engine::Node* node : nodes)
        if (node) texture->drawNode(node);
    texture->end();
    const bool saved = savePhoto(*texture);
    for (engine::Node* node : shown) node->setVisible(true);
    return saved;
}

// restore runs before the drawing and undo after it, so whatever the first changes for the photo
// the second has to put back. then follows 0.1 seconds later, whether or not the photo could be
// saved.
void takeCameraPhoto(LevelFrame& step, const std::vector<engine::Node*>& dish, const std::function<void()>& restore,
                     const std::function<void()>& undo, std::function<void()> then) {
    engine::SpritePtr title = engine::Sprite::create("title.png");
    if (title) {
        title->setName("photoTitle");
        title->setPosition(step.design(512, 525));
        title->setScale(times(step.baseScale, 0.75));
        step.addChild(title, 21);
    }
    if (restore) restore();
    std::vector<engine::Node*> drawn{step.background};
    drawn.insert(drawn.end(), dish.begin(), dish.end());
    // Null when the title picture did not load; capturePhoto() passes over it and the dish is
    // still photographed.
    drawn.push_back(title.get());
    capturePhoto(step, nullptr, drawn);
    if (title) title->setVisible(false);
    if (undo) undo();
    if (then) step.runAction(engine::sequence(engine::delayTime(0.1f), engine::callFunc(std::move(then))));
}

}  // namespace bite_eating
