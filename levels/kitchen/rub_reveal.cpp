/*
 * Wipes a picture of the dry pan off the live scene as the butter is dragged, and measures
 * progress by tagged points. build comes first, then attach, because the later methods use the
 * step pointer and the parts they set. A touch goes through start, rub and release, and a true
 * release lets the step call finish. The count, the tags and the snapshot flag persist between
 * touches, so progress adds up over several rubs.
 */
#include "levels/kitchen/rub_reveal.h"

#include <string>

#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/snapshot_erase.h"

namespace rub_reveal {

// Returns indices so the caller can reach each point's tag; points already counted are returned
// again. The boxes are compared directly, so the probe and the points must share one coordinate
// space.
std::vector<std::size_t> touchedPoints(const std::vector<engine::Sprite*>& points, const engine::Node* probe) {
    std::vector<std::size_t> touched;
    if (!probe) return touched;
    const engine::Rect reach = probe->getBoundingBox();
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i] && points[i]->getBoundingBox().intersectsRect(reach)) touched.push_back(i);
    return touched;
}

}  // namespace rub_reveal

namespace kitchen {

namespace {

// Centred design places of the check points, by index.
constexpr float kPointX[PanGreasing::kPointCount] = {242, 287, 347, 395, 414, 375, 341, 290, 244, 225, 286, 328, 336, 371, 216};
constexpr float kPointY[PanGreasing::kPointCount] = {353, 362, 365, 346, 307, 279, 267, 271, 295, 325, 320, 331, 298, 319, 301};
constexpr float kBrushScale = 0.8f;
constexpr float kPointScale = 0.75f;

}  // namespace

void PanGreasing::build(LevelFrame& step) {
    step_ = &step;
    greaseCheckPoints.clear();
    for (std::size_t i = 0; i < kPointCount; ++i) {
        const engine::Vec2 at{step.shiftX + kPointX[i] * step.baseScale, kPointY[i] * step.scaleY};
        engine::Sprite* point = addPicture(step, "detectSpr_img.png", "greaseCheckPoints" + std::to_string(i), at,
                                           kPointScale * step.baseScale, 11);
        point->setTag(0);
        // Hiding a point does not stop it from counting, since the test reads its box and not its
        // visibility.
        point->setVisible(false);
        greaseCheckPoints.push_back(point);
    }
}

void PanGreasing::attach(const Parts& given) {
    parts = given;
    // The scale needs the step, so attach before build would leave the brush unscaled and
    // unparked.
    if (parts.brush && step_) {
        parts.brush->setScale(kBrushScale * step_->baseScale);
        parts.brush->setPosition(snapshot_erase::kParked);
    }
}

bool PanGreasing::start(engine::Vec2 touchPoint, int& heldItem, engine::Vec2& homePos) {
    if (!parts.panBack || !parts.panButter) return false;
    // The butter's box is in the pan's space while the touch is in the step layer's, hence the
    // trip through world space.
    const engine::Vec2 inPan = parts.panBack->convertToNodeSpace(step_->convertToWorldSpace(touchPoint));
    if (!parts.panButter->getBoundingBox().containsPoint(inPan)) return false;
    playOnce("tool_pick_up.mp3");
    heldItem = kButterHeld;
    // This place is in the pan's space, unlike touchPoint.
    homePos = parts.panButter->getPosition();
    parts.panButter->setVisible(false);
    if (parts.butterBlock) {
        parts.butterBlock->setVisible(true);
        parts.butterBlock->setPosition(touchPoint);
    }
    // A second snapshot would cover the parts already rubbed clear.
    if (!snapshotTaken) {
        snapshotTaken = true;
        takeSnapshot();
    }
    return true;
}

void PanGreasing::takeSnapshot() {
    snapshot_erase::takeSnapshot(parts.snapshot, step_->visibleSize,
                                 {parts.drawn,
                                  [this] {
                                      // Opacity stays 0 afterwards, as the other callback restores
                                      // only visibility: the butter is unseen in the pan, yet its
                                      // box still accepts the next pick-up.
                                      if (parts.panButter) parts.panButter->setOpacity(0);
                                      if (parts.oilLayer) parts.oilLayer->setVisible(false);
                                  },
                                  [this] {
                                      if (parts.panButter) parts.panButter->setVisible(true);
                                      if (parts.oilLayer) parts.oilLayer->setVisible(true);
                                  }});
}

bool PanGreasing::inRubBox(engine::Vec2 p) const {
    // Edges count as inside. With baseScale 2 and shiftX 10, x runs from 450 to 850.
    const float b = step_->baseScale, x = step_->shiftX, sy = step_->scaleY;
    return p.x >= x + 220 * b && p.x <= x + 420 * b && p.y >= 260 * sy && p.y <= 371 * sy;
}

void PanGreasing::rub(engine::Vec2 touchPoint) {
    if (!inRubBox(touchPoint)) return;
    if (parts.butterBlock) parts.butterBlock->setPosition(touchPoint);
    // The probe has to move before touchedPoints reads its box, or the count would lag one move
    // behind.
    if (parts.probe) parts.probe->setPosition(touchPoint);
    snapshot_erase::eraseAt(parts.snapshot, parts.brush, touchPoint);
    for (std::size_t index : rub_reveal::touchedPoints(greaseCheckPoints, parts.probe)) {
        // Placed before the tag check, so rubbing over counted points still sounds and hides the
        // hint.
        if (!step_->soundBusy) step_->soapSound(1);
        if (parts.hintHand) parts.hintHand->setVisible(false);
        engine::Sprite* point = greaseCheckPoints[index];
        // The tag lets each point count once, so the total cannot pass 15.
        if (point->getTag() == kCountedTag) continue;
        point->setTag(kCountedTag);
        ++greasedPointCount;
    }
}

bool PanGreasing::release() {
    playOnce("tool_back_to_place.mp3");
    // Checked only on release, and a short count is kept: 7 points in one rub and 4 new ones in
    // the next complete it.
    if (greasedPointCount >= kThreshold) return true;
    step_->ArrowMove(parts.hintHand, {step_->shiftX + 310 * step_->baseScale, 405 * step_->scaleY}, 180, 2);
    return false;
}

void PanGreasing::finish() {
    // Hiding the whole snapshot also clears the patches not rubbed, so 11 of 15 points still end
    // in a fully greased pan.
    if (parts.snapshot) parts.snapshot->setVisible(false);
    if (parts.butterBlock) parts.butterBlock->setVisible(false);
    if (parts.panBack) {
        const engine::Vec2 centre = contentCentre(parts.panBack);
        step_->DelayParticle(1, parts.panBack, {centre.x + 95, centre.y});
    }
    step_->onFeedBackSound();
    step_->TouchStatus(false);
}

}  // namespace kitchen
