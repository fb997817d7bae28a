/*
 * Creates and places named sprites and particle systems, and wraps small touch, sound and log
 * calls for the kitchen code. The add functions hand ownership to the parent node and return a
 * plain pointer, which stays valid only while something still holds the node.
 */
#include "levels/kitchen/kitchen_sprites.h"

#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace kitchen {

engine::SpritePtr picture(const std::string& file) {
    engine::SpritePtr sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::createEmpty();
}

// Builds on picture(), so an unreadable file still gives a named node in the right place and
// callers use the result without a null test.
engine::Sprite* addPicture(engine::Node& parent, const std::string& file, const std::string& name,
                           engine::Vec2 position, float scale, int z) {
    engine::SpritePtr sprite = picture(file);
    sprite->setName(name);
    sprite->setPosition(position);
    sprite->setScale(scale);
    parent.addChild(sprite, z);
    return sprite.get();
}

engine::ParticleSystem* addParticles(engine::Node& parent, const char* file, const std::string& name,
                                     engine::Vec2 position, float rotation) {
    engine::ParticleSystemPtr system = engine::ParticleSystem::create(file);
    if (!system) return nullptr;
    system->setName(name);
    system->setPosition(position);
    system->setRotation(rotation);
    system->setVisible(false);
    parent.addChild(system);
    return system.get();
}

// A 200 by 100 node gives (100, 50); a null node gives the origin.
engine::Vec2 contentCentre(const engine::Node* node) {
    if (!node) return {};
    const engine::Size size = node->getContentSize();
    return {size.width / 2, size.height / 2};
}

// An empty event gives the origin, and a null node leaves the point in world coordinates.
engine::Vec2 firstTouchIn(const engine::Node* node, const engine::Touches& touches) {
    if (touches.empty() || !touches.front()) return {};
    const engine::Vec2 world = touches.front()->getLocation();
    return node ? node->convertToNodeSpace(world) : world;
}

void playOnce(const char* file) { engine::audio().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

void logPoint(const char* label, engine::Vec2 point) {
    engine::log("%s: X= %f  and  Y=%f", label, static_cast<double>(point.x), static_cast<double>(point.y));
}

}  // namespace kitchen
