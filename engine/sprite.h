#pragma once
#include <string>

#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

// Blend factors in the usual graphics-library numbering (0 zero, 1 one, 0x302 source alpha,
// 0x303 one minus source alpha, ...).
struct BlendFunc {
    unsigned src = 0x0302;  // source alpha
    unsigned dst = 0x0303;  // one minus source alpha
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    static BlendFunc normal() { return {0x0302, 0x0303}; }
    static BlendFunc additive() { return {0x0302, 1}; }
    // The erase brush: the source only removes alpha from what lies below.
    static BlendFunc erase() { return {0, 0x0303}; }
};

// Which colour channels a draw writes.
struct ColorMask {
    bool r = true, g = true, b = true, a = true;
    bool operator==(const ColorMask& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static ColorMask all() { return {}; }
    static ColorMask alphaOnly() { return {false, false, false, true}; }
};

// A textured node. Content size in points equals the picture's size in pixels.
class Sprite : public Node {
public:
    Sprite();
    // A packaged picture by name, or a file by absolute path. Null (logged) when unreadable.
    static std::shared_ptr<Sprite> create(const std::string& nameOrPath);
    static std::shared_ptr<Sprite> createWithTexture(const TexturePtr& texture);
    static std::shared_ptr<Sprite> createEmpty();

    // A new picture sets the rectangle and the content size to the whole picture.
    bool setTexture(const std::string& nameOrPath);
    void setTexture(const TexturePtr& texture);
    const TexturePtr& getTexture() const { return texture_; }
    // The part of the texture shown, in texture pixels (origin top left).
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    // The picture name the sprite was last given (empty for textures made in memory).
    const std::string& getPictureName() const { return pictureName_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& toTarget) override;
    Texture* shownPicture() const override { return texture_.get(); }

private:
    TexturePtr texture_;
    Rect textureRect_;
    std::string pictureName_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_;
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
