/*
 * Crops a sprite's picture to a percentage. shownRect() turns percentage, midpoint and change rate
 * into a node-space rectangle, and draw() maps that onto the sprite's texture rectangle, so the
 * picture is cut off rather than squeezed.
 */
#include "engine/progress_timer.h"

#include <algorithm>

#include "engine/renderer.h"

namespace engine {

std::shared_ptr<ProgressTimer> ProgressTimer::create(const SpritePtr& sprite) {
    auto bar = makeNode<ProgressTimer>();
    if (!bar->initWithSprite(sprite)) return nullptr;
    return bar;
}

bool ProgressTimer::initWithSprite(const SpritePtr& sprite) {
    if (!sprite) return false;
    sprite_ = sprite;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(sprite->getContentSize());
    return true;
}

// In this argument order NaN becomes 0, as std::max keeps its first argument when the comparison
// fails.
void ProgressTimer::setPercentage(float percent) { percentage_ = std::min(100.0f, std::max(0.0f, percent)); }

Rect ProgressTimer::shownRect() const {
    const float alpha = percentage_ / 100.0f;
    // Half the shown extent per axis: at 25 percent, rate 1 gives 0.125 and rate 0 gives 0.5, the
    // whole axis.
    const Vec2 offset{(1.0f - barChangeRate_.x + alpha * barChangeRate_.x) * 0.5f,
                      (1.0f - barChangeRate_.y + alpha * barChangeRate_.y) * 0.5f};
    Vec2 lo = midpoint_ - offset;
    Vec2 hi = midpoint_ + offset;
    // Slides the range back inside 0..1 without changing its length. Midpoint 0 at 25 percent
    // turns -0.125..0.125 into 0..0.25, which makes the bar grow from that edge.
    if (lo.x < 0.0f) { hi.x += -lo.x; lo.x = 0.0f; }
    if (hi.x > 1.0f) { lo.x -= hi.x - 1.0f; hi.x = 1.0f; }
    if (lo.y < 0.0f) { hi.y += -lo.y; lo.y = 0.0f; }
    if (hi.y > 1.0f) { lo.y -= hi.y - 1.0f; hi.y = 1.0f; }
    const Size& s = getContentSize();
    return Rect(lo.x * s.width, lo.y * s.height, (hi.x - lo.x) * s.width, (hi.y - lo.y) * s.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& toTarget) {
    const TexturePtr& texture = sprite_ ? sprite_->getTexture() : TexturePtr();
    if (!texture) return;
    const Size& size = getContentSize();
    const Rect shown = shownRect();
    // Written as negated tests so that NaN returns too; a zero size would be divided by below.
    if (!(size.width > 0.0f && size.height > 0.0f) || !(shown.size.width > 0.0f && shown.size.height > 0.0f)) return;
    // The shown node rectangle as a part of the sprite's texture rectangle (texture rows go down).
    const Rect& tr = sprite_->getTextureRect();
    const float kx = tr.size.width / size.width;
    const float ky = tr.size.height / size.height;
    // A flipped picture is mirrored when drawn, so its part is taken from the opposite side.
    const float left = sprite_->isFlippedX() ? size.width - shown.maxX() : shown.minX();
    const float top = sprite_->isFlippedY() ? shown.minY() : size.height - shown.maxY();
    const Rect part(tr.minX() + left * kx, tr.minY() + top * ky, shown.size.width * kx, shown.size.height * ky);
    // Adding 127 rounds to nearest: 128 and 129 give 65, where plain division gives 64.
    const auto opacity = static_cast<std::uint8_t>((unsigned(getOpacity()) * sprite_->getOpacity() + 127) / 255);
    renderer.drawTexture(*texture, part, shown, toTarget,
                         DrawOptions{opacity, sprite_->getBlendFunc(), sprite_->isFlippedX(), sprite_->isFlippedY(),
                                     Color4B::white()});
}

}  // namespace engine
