/*
 * Keeps a texture, a rectangle of it and the node's content size in step, and hands all three to
 * the renderer. Loading by name goes through the texture cache and ends in the texture overload of
 * setTexture, which resets the rectangle and with it the content size.
 */
#include "engine/sprite.h"

#include "engine/engine.h"
#include "engine/renderer.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<Sprite> Sprite::create(const std::string& nameOrPath) {
    if (!engineRunning()) return nullptr;
    TexturePtr texture = textureCache().addImage(nameOrPath);
    if (!texture) return nullptr;
    auto sprite = makeNode<Sprite>();
    sprite->setTexture(texture);
    sprite->pictureName_ = nameOrPath;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(const TexturePtr& texture) {
    if (!texture) return nullptr;
    auto sprite = makeNode<Sprite>();
    sprite->setTexture(texture);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createEmpty() { return makeNode<Sprite>(); }

bool Sprite::setTexture(const std::string& nameOrPath) {
    if (!engineRunning()) return false;
    TexturePtr texture = textureCache().addImage(nameOrPath);
    if (!texture) return false;
    setTexture(texture);
    // Must follow the overload, which writes the texture's key here. A failed load has returned by
    // now, so the old picture stays.
    pictureName_ = nameOrPath;
    return true;
}

void Sprite::setTexture(const TexturePtr& texture) {
    texture_ = texture;
    pictureName_ = texture ? texture->key() : std::string();
    if (texture) setTextureRect(Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
    else setTextureRect(Rect());
}

// Overwrites any content size set earlier. Resizing afterwards stretches the picture: a 64x32
// rectangle with content size 128x64 draws at double size.
void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toTarget) {
    if (!texture_) return;
    const Size& size = getContentSize();
    renderer.drawTexture(*texture_, textureRect_, Rect(0, 0, size.width, size.height), toTarget,
                         DrawOptions{getOpacity(), blend_, flippedX_, flippedY_, Color4B::white()});
}

}  // namespace engine
