#pragma once
#include <cstdint>
#include <string>

#include "engine/event_dispatcher.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"

// Small building blocks shared by the kitchen techniques and the dish steps.
namespace kitchen {

// Tags that carry the state of a hand-carried tool.
constexpr int kReadyTag = 10;  // the tool may be taken now
constexpr int kUsedTag = 9;    // its task has started or it is not ready yet

// Opacities that carry an on/off state without being seen.
constexpr std::uint8_t kFlagOff = 255;  // knob off, spoon or spatula empty
constexpr std::uint8_t kFlagOn = 254;   // knob on, spoon or spatula loaded

// A packaged picture as a sprite; an empty sprite in its place when the picture cannot be read
// (its creation has logged that), so a step still builds.
engine::SpritePtr picture(const std::string& file);

// The picture, named, added to `parent` at `position` with a uniform scale and a draw order.
engine::Sprite* addPicture(engine::Node& parent, const std::string& file, const std::string& name,
                           engine::Vec2 position, float scale = 1.0f, int z = 0);

// A particle system from its definition, named, hidden, added to `parent` at `position` with a
// rotation; null when the definition cannot be read.
engine::ParticleSystem* addParticles(engine::Node& parent, const char* file, const std::string& name,
                                     engine::Vec2 position, float rotation = 0);

// The middle of a node's content, in its own coordinates.
engine::Vec2 contentCentre(const engine::Node* node);

// The first touch of an event in a node's coordinates (only the first touch counts).
engine::Vec2 firstTouchIn(const engine::Node* node, const engine::Touches& touches);

// An effect played once at full volume.
void playOnce(const char* file);

// The touch log the steps write: "<label>: X= <x>  and  Y=<y>".
void logPoint(const char* label, engine::Vec2 point);

}  // namespace kitchen
