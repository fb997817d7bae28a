#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace engine {

struct PlistValue;

// What a particle definition file holds (an XML property list with the keys such files
// commonly use; anything else in the file is ignored):
//   maxParticles            how many live at once (the emission total)
//   emissionRate            particles per second (default maxParticles / particleLifespan)
//   duration                seconds of emission; -1 emits for ever
//   particleLifespan(+Variance)              seconds
//   speed(+Variance)                         points per second
//   angle(+Variance)                         degrees, counter-clockwise from +x
//   gravityx, gravityy                       points per second per second
//   sourcePositionVariancex, ...y            points around the emitter
//   startParticleSize(+Variance), finishParticleSize(+Variance)  points; finish -1 = start
//   startColorRed/Green/Blue/Alpha(+Variance...), finishColor...  0..1
//   textureFileName                          a packaged picture
//   blendAdditive                            true: additive; else blendFuncSource and
//                                            blendFuncDestination (default normal)
struct ParticleDefinition {
    int maxParticles = 0;
    float emissionRate = 0;
    float duration = -1;
    float life = 1, lifeVariance = 0;
    float speed = 0, speedVariance = 0;
    float angle = 90, angleVariance = 0;
    Vec2 gravity;
    Vec2 positionVariance;
    float startSize = 0, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0;
    float startColor[4] = {1, 1, 1, 1}, startColorVariance[4] = {0, 0, 0, 0};
    float endColor[4] = {1, 1, 1, 0}, endColorVariance[4] = {0, 0, 0, 0};
    std::string textureFile;
    BlendFunc blend = BlendFunc::normal();
};

// Reads the definition from a parsed property list; false when it is not a particle definition
// (no dict, no particles).
bool particleDefinitionFrom(const PlistValue& plist, ParticleDefinition& out, std::string& error);

// An emitter. Particles live in the system's own node space (they follow the emitter), are
// emitted with the engine's random source while the system runs (one step per frame), and are
// drawn as the definition's texture, tinted and sized. The system is never removed by itself.
class ParticleSystem : public Node {
public:
    // From a packaged definition file; null (and logged) when it cannot be read or parsed.
    static std::shared_ptr<ParticleSystem> create(const std::string& definitionFile);
    static std::shared_ptr<ParticleSystem> createWithDefinition(const ParticleDefinition& definition);

    const std::string& getDefinitionFile() const { return file_; }
    const ParticleDefinition& getDefinition() const { return def_; }

    // The definition's texture, or the one given instead (null: particles are not drawn).
    void setTexture(const TexturePtr& texture) { texture_ = texture; }
    const TexturePtr& getTexture() const { return texture_; }
    void setBlendFunc(BlendFunc blend) { def_.blend = blend; }
    const BlendFunc& getBlendFunc() const { return def_.blend; }

    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // Still emitting (false once a limited duration has run out, or after stopSystem).
    bool isActive() const { return active_; }
    void stopSystem() { active_ = false; }
    void resetSystem();

    // One simulation step (called every frame while the system runs).
    void step(float dt);

    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& toTarget) override;
    Texture* shownPicture() const override { return texture_.get(); }

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float color[4];
        float colorDelta[4];
        float size;
        float sizeDelta;
        float timeToLive;
    };
    void emitOne();

    std::string file_;
    ParticleDefinition def_;
    TexturePtr texture_;
    std::vector<Particle> particles_;
    bool active_ = true;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};
using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace engine
