/*
 * Turns particle definitions into emitter nodes, then simulates and draws them. create() reads and
 * parses a packaged file, has particleDefinitionFrom() check it, and hands the result to
 * createWithDefinition(), which also serves definitions built in code. Entering the scene
 * schedules step(), which emits, ages and moves particles and then drops the dead, in that order;
 * draw() just reads what step() left in particles_. Randomness comes from the engine's shared
 * source, so the number and order of draws in emitOne() decide how a run looks.
 */
#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/property_list.h"
#include "engine/random.h"
#include "engine/renderer.h"

namespace engine {

namespace {
constexpr int kMaxParticles = 10000;
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
const char* const kStepKey = "particleStep";

// Replaces NaN, infinities and huge values by the fallback rather than clamping them. So
// maxParticles of 2e9 reads as 0 and the definition is refused, while 20000 passes here and is
// later clamped to 10000.
float finiteOr(double v, float fallback) {
    return std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<float>(v) : fallback;
}

// -1..1 from the engine's random source.
float randomMinusOneToOne() {
    // A draw of 0 gives -1 and 4294967295 gives 1. The division is done in double because a float
    // can't hold every 32-bit integer exactly.
    return static_cast<float>(static_cast<double>(random().next()) / 4294967295.0 * 2.0 - 1.0);
}
}  // namespace

// Works on a local definition and assigns `out` at the end, so on failure `out` keeps its old
// value and `error` holds the reason.
bool particleDefinitionFrom(const PlistValue& plist, ParticleDefinition& out, std::string& error) {
    if (plist.type != PlistValue::Type::Dict) {
        error = "not a dict";
        return false;
    }
    // The fallback serves both a key that is missing or not numeric and a number that finiteOr()
    // turns down.
    auto num = [&](const char* key, float fallback) { return finiteOr(plist.numberAt(key, fallback), fallback); };
    ParticleDefinition d;
    // Clamped while still a float, then truncated: 0.5 becomes 0 and is refused below.
    d.maxParticles = static_cast<int>(std::clamp(num("maxParticles", 0), 0.0f, float(kMaxParticles)));
    if (d.maxParticles <= 0) {
        error = "no particles (maxParticles)";
        return false;
    }
    d.life = std::max(0.0f, num("particleLifespan", 1));
    d.lifeVariance = num("particleLifespanVariance", 0);
    // The default rate fills the system once per lifetime: 100 particles living 2 seconds give 50
    // per second. With no lifetime it is 0, which step() takes as no emission.
    d.emissionRate = std::max(0.0f, num("emissionRate", d.life > 0 ? float(d.maxParticles) / d.life : 0.0f));
    d.duration = num("duration", -1);
    d.speed = num("speed", 0);
    d.speedVariance = num("speedVariance", 0);
    d.angle = num("angle", 90);
    d.angleVariance = num("angleVariance", 0);
    d.gravity = Vec2(num("gravityx", 0), num("gravityy", 0));
    d.positionVariance = Vec2(num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0));
    d.startSize = num("startParticleSize", 0);
    d.startSizeVariance = num("startParticleSizeVariance", 0);
    d.endSize = num("finishParticleSize", -1);
    d.endSizeVariance = num("finishParticleSizeVariance", 0);
    static const char* const channels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        const std::string c = channels[i];
        d.startColor[i] = num(("startColor" + c).c_str(), 1);
        d.startColorVariance[i] = num(("startColorVariance" + c).c_str(), 0);
        // Alpha ends at 0 by default, so particles fade out unless the file says otherwise.
        d.endColor[i] = num(("finishColor" + c).c_str(), i == 3 ? 0.0f : 1.0f);
        d.endColorVariance[i] = num(("finishColorVariance" + c).c_str(), 0);
    }
    d.textureFile = plist.stringAt("textureFileName");
    if (plist.boolAt("blendAdditive", false)) {
        d.blend = BlendFunc::additive();
    } else {
        // Clamped before the cast, as converting a negative float to unsigned is undefined.
        d.blend.src = static_cast<unsigned>(std::clamp(num("blendFuncSource", 0x0302), 0.0f, 65535.0f));
        d.blend.dst = static_cast<unsigned>(std::clamp(num("blendFuncDestination", 0x0303), 0.0f, 65535.0f));
    }
    out = d;
    error.clear();
    return true;
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& definitionFile) {
    if (!engineRunning()) return nullptr;
    const std::vector<std::uint8_t> bytes = files().read(definitionFile);
    if (bytes.empty()) {
        log("cannot read particle definition %s", definitionFile.c_str());
        return nullptr;
    }
    PlistValue plist;
    std::string error;
    ParticleDefinition definition;
    // The definition is read only if parsing succeeded, so `error` comes from the step that
    // failed. The view borrows `bytes`, which must outlive the parse.
    if (!parsePropertyList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), plist, error) ||
        !particleDefinitionFrom(plist, definition, error)) {
        log("cannot use particle definition %s: %s", definitionFile.c_str(), error.c_str());
        return nullptr;
    }
    auto system = createWithDefinition(definition);
    system->file_ = definitionFile;
    return system;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithDefinition(const ParticleDefinition& definition) {
    auto system = makeNode<ParticleSystem>();
    system->def_ = definition;
    // Clamped here too, since a definition built in code has not been through
    // particleDefinitionFrom().
    system->def_.maxParticles = std::clamp(definition.maxParticles, 0, kMaxParticles);
    if (!definition.textureFile.empty() && engineRunning())
        system->texture_ = textureCache().addImage(definition.textureFile);
    return system;
}

// Starts emission afresh, also after stopSystem() or a spent duration, and drops live particles at
// once. The schedule is left alone.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Again after a removal (cleanup drops the schedule) and a new parent.
    if (!isScheduled(kStepKey)) schedule([this](float dt) { step(dt); }, kStepKey);
}

// Uses 15 random draws, or 14 when the end size follows the start size. A variance of 0 still uses
// its draw, so changing a variance doesn't shift the draws after it.
void ParticleSystem::emitOne() {
    Particle p;
    // One draw after the other, the vertical first: the order in which a call's arguments are
    // evaluated differs between compilers for different machines (x86-64 and aarch64 here).
    const float offsetY = def_.positionVariance.y * randomMinusOneToOne();
    const float offsetX = def_.positionVariance.x * randomMinusOneToOne();
    p.position = Vec2(offsetX, offsetY);
    const float life = std::max(0.0f, def_.life + def_.lifeVariance * randomMinusOneToOne());
    p.timeToLive = life;
    const float angle = (def_.angle + def_.angleVariance * randomMinusOneToOne()) * kDegreesToRadians;
    const float speed = def_.speed + def_.speedVariance * randomMinusOneToOne();
    p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    // Avoids dividing by a zero lifetime. The value hardly matters then, because step() removes
    // such a particle in the step that emitted it.
    const float span = life > 0 ? life : 1.0f;
    for (int i = 0; i < 4; ++i) {
        const float start = std::clamp(def_.startColor[i] + def_.startColorVariance[i] * randomMinusOneToOne(), 0.0f, 1.0f);
        const float end = std::clamp(def_.endColor[i] + def_.endColorVariance[i] * randomMinusOneToOne(), 0.0f, 1.0f);
        p.color[i] = start;
        // Change per second, between ends already clamped: alpha from 1 to 0 over 2 seconds gives
        // -0.5.
        p.colorDelta[i] = (end - start) / span;
    }
    const float startSize = std::max(0.0f, def_.startSize + def_.startSizeVariance * randomMinusOneToOne());
    const float endSize =
        def_.endSize < 0 ? startSize : std::max(0.0f, def_.endSize + def_.endSizeVariance * randomMinusOneToOne());
    p.size = startSize;
    p.sizeDelta = (endSize - startSize) / span;
    particles_.push_back(p);
}

void ParticleSystem::step(float dt) {
    if (!engineRunning()) return;
    const int limit = def_.maxParticles;
    if (active_ && def_.emissionRate > 0) {
        const float every = 1.0f / def_.emissionRate;
        // Time is not saved up while the system is full; otherwise the first free places would be
        // filled in a burst.
        if (getParticleCount() < limit) emitCounter_ += dt;
        // The remainder carries over to keep the average rate. At 50 per second, a step of 0.05
        // emits two particles and leaves 0.01.
        while (getParticleCount() < limit && emitCounter_ > every) {
            emitOne();
            emitCounter_ -= every;
        }
        elapsed_ += dt;
        // Tested after emission, so even a duration of 0 lets the first step emit. Stopping leaves
        // live particles to finish their lives.
        if (def_.duration >= 0 && def_.duration < elapsed_) stopSystem();
    }
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        // Velocity changes before position, so this step's gravity already counts: from rest, -100
        // over 0.1 seconds gives velocity -10 and a move of -1.
        p.velocity = p.velocity + def_.gravity * dt;
        p.position = p.position + p.velocity * dt;
        for (int i = 0; i < 4; ++i) p.color[i] = std::clamp(p.color[i] + p.colorDelta[i] * dt, 0.0f, 1.0f);
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    }
    // Removal waits until the loop is over, as erasing inside it would invalidate its iterators.
    // The survivors keep their order, and so their drawing order.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.timeToLive <= 0; }),
                     particles_.end());
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& toTarget) {
    if (!texture_ || particles_.empty()) return;
    const Rect whole(0, 0, float(texture_->width()), float(texture_->height()));
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        const float half = p.size * 0.5f;
        const Color4B tint = Color4B::fromFloats(p.color[0], p.color[1], p.color[2], p.color[3]);
        // The square is centred on the particle: size 8 at (10, 20) covers (6, 16) to (14, 24).
        renderer.drawTexture(*texture_, whole, Rect(p.position.x - half, p.position.y - half, p.size, p.size),
                             toTarget, DrawOptions{getOpacity(), def_.blend, false, false, tint});
    }
}

}  // namespace engine
