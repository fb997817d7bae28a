#pragma once
#include "engine/sprite.h"

namespace engine {

// A bar over a sprite's picture that shows only a percentage of it. The bar grows from
// `midpoint` along the axes selected by `barChangeRate` (1 changes, 0 stays whole):
// rate (0,1) with midpoint (x,0) grows from the bottom; rate (1,0) with midpoint (1,y) from the right.
class ProgressTimer : public Node {
public:
    static std::shared_ptr<ProgressTimer> create(const SpritePtr& sprite);
    bool initWithSprite(const SpritePtr& sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    void setPercentage(float percent);  // clamped to 0..100
    float getPercentage() const { return percentage_; }
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate) { barChangeRate_ = rate; }
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    // The shown part of the content rectangle, in node space.
    Rect shownRect() const;

    // Only the shown part of the sprite's picture, with the sprite's flips and blend; the
    // opacity is the timer's own times the sprite's.
    void draw(Renderer& renderer, const AffineTransform& toTarget) override;
    Texture* shownPicture() const override { return sprite_ ? sprite_->shownPicture() : nullptr; }

private:
    SpritePtr sprite_;
    float percentage_ = 0.0f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
};

}  // namespace engine
