/*
 * Simulates a particle emitter: a sanitized copy of the config is turned into start values and
 * rates of change at each birth, and update then emits, steps and drops particles. Live particles
 * are packed into the first _particleCount slots of _particles; the rest is spare storage. An init
 * must run before update, since it sizes that storage and resolves the emission rate. Most config
 * values matter only at birth, but source position, gravity, emitter mode and rotationIsDir are
 * read again in every update and so also steer live particles.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/particles/ParticlePlistReader.h"
#include "engine/random/Random.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.f;
// Shortest life used to derive an emission rate, so a zero lifespan cannot
// ask for an infinite one.
constexpr float kMinRateLife = 1.f / 60.f;
constexpr int kDefaultTotalParticles = 150;

// Uniform in [-1, 1).
float rnd11() { return float(Random::drand48() * 2.0 - 1.0); }

// The same as v < 0 ? 0 : (v > 1 ? 1 : v), not-a-number kept, in the form
// that compiles to a max and a min rather than two branches.
float clamp01(float v) { return std::min(std::max(v, 0.f), 1.f); }

Color4F clampColor(const Color4F& c) {
    return Color4F(clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a));
}

// Each channel takes its own draw, so a colour variance shifts the hue as well as the brightness.
// Base 0.9 with variance 0.3 and a draw of 0.5 gives 1.05, clamped to 1.
Color4F varied(const Color4F& base, const Color4F& var) {
    return clampColor(Color4F(base.r + var.r * rnd11(), base.g + var.g * rnd11(),
                              base.b + var.b * rnd11(), base.a + var.a * rnd11()));
}

// Keeps `current` when the new value is not a number we can use.
void setFinite(float& field, float v, const char* what) {
    if (std::isfinite(v)) {
        field = v;
        return;
    }
    log("ParticleSystem: ignored a non-finite %s", what);
}

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// What a step reads of the config, copied once per update: the compiler
// cannot keep members in registers across the writes to each particle.
struct StepConstants {
    Vec2 source, gravity;
    Vec2 gravityStep;  // gravity * dt, the same product every particle would make
    bool gravityMode, rotationIsDir;
    // Zero radial and tangential accelerations add exactly nothing to the
    // gravity unless one of its components is -0 (-0 + 0 is +0).
    bool plainGravity;
};

// The values are matched to the StepConstants fields by position, so keep both in the same order.
StepConstants stepConstants(const ParticleConfig& c, float dt) {
    auto negativeZero = [](float v) { return v == 0.f && std::signbit(v); };
    return {c.sourcePosition, c.gravity, c.gravity * dt,
            c.emitterMode == ParticleConfig::EmitterMode::Gravity, c.rotationIsDir,
            !negativeZero(c.gravity.x) && !negativeZero(c.gravity.y)};
}

// Ages and moves one particle; false once it has died.
bool stepParticle(ParticleSystem::Particle& p, float dt, const StepConstants& k) {
    // Ageing comes first, so a particle whose life is no longer than dt dies without being moved.
    p.timeToLive -= dt;
    if (p.timeToLive <= 0.f) return false;

    if (k.gravityMode) {
        if (p.radialAccel != 0.f || p.tangentialAccel != 0.f || !k.plainGravity) {
            // Radial pulls along the line from the source, tangential across it.
            Vec2 offset = p.pos - k.source;
            // A particle exactly on the source has no direction to normalize, so only gravity acts
            // on it. The tangent is the radial turned by 90 degrees: (1, 0) becomes (0, 1).
            Vec2 radial = (offset.x != 0.f || offset.y != 0.f) ? offset.getNormalized() : Vec2();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + k.gravity;
            p.dir += accel * dt;
        } else {
            p.dir += k.gravityStep;
        }
        // Uses the velocity just updated: from rest, with gravity -10 and dt 0.1, dir becomes -1
        // and the particle already moves by -0.1.
        p.pos += p.dir * dt;
        // The angle is negated, so a particle flying along (0, 1) gets -90 degrees. One that
        // stands still keeps its last rotation.
        if (!k.rotationIsDir)
            p.rotation += p.deltaRotation * dt;
        else if (p.dir.x != 0.f || p.dir.y != 0.f)
            p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
    } else {
        // Both angle and degreesPerSecond hold radians here; initParticle converts them.
        p.angle += p.degreesPerSecond * dt;
        // Stopping at zero keeps a shrinking radius from carrying the particle out on the opposite
        // side of the source.
        p.radius = std::max(0.f, p.radius + p.deltaRadius * dt);
        p.pos = k.source + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        p.rotation += p.deltaRotation * dt;
    }

    p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
    p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
    p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
    p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    return true;
}

// Repairs a config in place instead of rejecting it, so that the emission and step code can rely
// on finite numbers and a total within the limits.
void sanitize(ParticleConfig& c) {
    const ParticleConfig d;
    c.totalParticles = std::clamp(c.totalParticles, ParticleConfig::kMinTotalParticles,
                                  ParticleConfig::kMaxTotalParticles);
    float* fields[] = {&c.duration,  &c.emissionRate,   &c.life,         &c.lifeVar,
                       &c.angle,     &c.angleVar,       &c.startSize,    &c.startSizeVar,
                       &c.endSize,   &c.endSizeVar,     &c.startSpin,    &c.startSpinVar,
                       &c.endSpin,   &c.endSpinVar,     &c.aspectRatio,  &c.speed,
                       &c.speedVar,  &c.tangentialAccel, &c.tangentialAccelVar,
                       &c.radialAccel, &c.radialAccelVar, &c.startRadius, &c.startRadiusVar,
                       &c.endRadius, &c.endRadiusVar,   &c.rotatePerSecond,
                       &c.rotatePerSecondVar};
    // Must list the same members in the same order as fields: the loop pairs them by index and
    // takes its length from fields alone.
    const float* defaults[] = {&d.duration,  &d.emissionRate,   &d.life,         &d.lifeVar,
                               &d.angle,     &d.angleVar,       &d.startSize,    &d.startSizeVar,
                               &d.endSize,   &d.endSizeVar,     &d.startSpin,    &d.startSpinVar,
                               &d.endSpin,   &d.endSpinVar,     &d.aspectRatio,  &d.speed,
                               &d.speedVar,  &d.tangentialAccel, &d.tangentialAccelVar,
                               &d.radialAccel, &d.radialAccelVar, &d.startRadius,
                               &d.startRadiusVar, &d.endRadius, &d.endRadiusVar,
                               &d.rotatePerSecond, &d.rotatePerSecondVar};
    // Runs before the range checks because a not-a-number would slip through them: it is not <= 0,
    // so a bad aspect ratio would stay.
    for (std::size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
        *fields[i] = finiteOr(*fields[i], *defaults[i]);
    // update tests for exactly this constant. A leftover -5 would count as a finite duration and
    // stop the system in its first update.
    if (c.duration < 0.f) c.duration = ParticleConfig::kDurationInfinity;
    c.emissionRate = std::max(0.f, c.emissionRate);
    c.life = std::max(0.f, c.life);
    c.lifeVar = std::fabs(c.lifeVar);
    if (c.aspectRatio <= 0.f) c.aspectRatio = 1.f;
    Color4F* colors[] = {&c.startColor, &c.startColorVar, &c.endColor, &c.endColorVar};
    // Bad channels become 0 here, not the default colour's value.
    for (Color4F* col : colors) {
        col->r = clamp01(finiteOr(col->r, 0.f));
        col->g = clamp01(finiteOr(col->g, 0.f));
        col->b = clamp01(finiteOr(col->b, 0.f));
        col->a = clamp01(finiteOr(col->a, 0.f));
    }
    Vec2* vecs[] = {&c.sourcePosition, &c.posVar, &c.gravity};
    for (Vec2* v : vecs) {
        v->x = finiteOr(v->x, 0.f);
        v->y = finiteOr(v->y, 0.f);
    }
}
}  // namespace

bool ParticleSystem::init() { return initWithTotalParticles(kDefaultTotalParticles); }

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    ParticleConfig config;
    config.totalParticles = numberOfParticles;
    return initWithConfig(config);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    if (!Node::init()) return false;
    _config = config;
    sanitize(_config);
    _particleCount = 0;
    _emitCounter = 0.f;
    _elapsed = 0.f;
    _active = true;
    // Storage only grows. Setting the node up again with a smaller total keeps the larger buffer
    // and does not call the hook.
    if (int(_particles.size()) < _config.totalParticles) {
        _particles.resize(std::size_t(_config.totalParticles));
        onCapacityChanged(_config.totalParticles);
    }
    // Needs the sanitized total and life, from which a rate of 0 is resolved.
    setEmissionRate(_config.emissionRate);
    onConfigChanged();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    ParticleConfig config;
    // A bad file is logged by the reader and leaves the defaults: the caller
    // still gets a node it can add and remove.
    ParticlePlistReader::readFileCached(plistFile, config);
    return initWithConfig(config);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Keeps the config and the storage. Clearing _removed lets a node that removed itself do so again
// after it is reused.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.f;
    _emitCounter = 0.f;
    _particleCount = 0;
    _removed = false;
}

// Only the emission part of update looks at _active; the stepping loop does not, which is why live
// particles play out.
void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _config.duration;
    _emitCounter = 0.f;
}

// Storage grows before the new total is stored, because update fills slots up to that total.
// Lowering it cuts off the highest slots, which need not hold the youngest particles, as deaths
// reorder them.
void ParticleSystem::setTotalParticles(int total) {
    total = std::clamp(total, ParticleConfig::kMinTotalParticles,
                       ParticleConfig::kMaxTotalParticles);
    if (total > int(_particles.size())) {
        _particles.resize(std::size_t(total));
        onCapacityChanged(total);
    }
    _config.totalParticles = total;
    _particleCount = std::min(_particleCount, total);
    setEmissionRate(_config.emissionRate);
}

// Keeps the requested rate in the config and the one in use in _emissionRate. A request of 0 stays
// 0 there, so calling this again with the stored value follows a changed total or life: 150
// particles with life 3 give 50 per second, with life 0 they give 9000.
void ParticleSystem::setEmissionRate(float perSecond) {
    if (!std::isfinite(perSecond) || perSecond < 0.f) {
        log("ParticleSystem: ignored emission rate %g", double(perSecond));
        perSecond = _config.emissionRate;
    }
    _config.emissionRate = perSecond;
    _emissionRate = perSecond > 0.f
                        ? perSecond
                        : float(_config.totalParticles) / std::max(_config.life, kMinRateLife);
}

// Elapsed time is left alone, so an active system already past the new duration stops in its next
// update.
void ParticleSystem::setDuration(float seconds) {
    setFinite(_config.duration, seconds, "duration");
    if (_config.duration < 0.f) _config.duration = DURATION_INFINITY;
}

void ParticleSystem::setLife(float v) {
    setFinite(_config.life, v, "life");
    _config.life = std::max(0.f, _config.life);
    setEmissionRate(_config.emissionRate);
}
// The derived emission rate ignores the variance, so unlike setLife this has no rate to refresh.
void ParticleSystem::setLifeVar(float v) {
    setFinite(_config.lifeVar, v, "life variance");
    _config.lifeVar = std::fabs(_config.lifeVar);
}
// Like most setters below, this changes a value that the class reads only in initParticle, so live
// particles keep what they were born with.
void ParticleSystem::setAngle(float v) { setFinite(_config.angle, v, "angle"); }
void ParticleSystem::setAngleVar(float v) { setFinite(_config.angleVar, v, "angle variance"); }
void ParticleSystem::setStartSize(float v) { setFinite(_config.startSize, v, "start size"); }
void ParticleSystem::setStartSizeVar(float v) { setFinite(_config.startSizeVar, v, "size variance"); }
void ParticleSystem::setEndSize(float v) { setFinite(_config.endSize, v, "end size"); }
void ParticleSystem::setEndSizeVar(float v) { setFinite(_config.endSizeVar, v, "size variance"); }
void ParticleSystem::setStartSpin(float v) { setFinite(_config.startSpin, v, "spin"); }
void ParticleSystem::setStartSpinVar(float v) { setFinite(_config.startSpinVar, v, "spin variance"); }
void ParticleSystem::setEndSpin(float v) { setFinite(_config.endSpin, v, "spin"); }
void ParticleSystem::setEndSpinVar(float v) { setFinite(_config.endSpinVar, v, "spin variance"); }
// Zero and negative ratios are refused too. The old ratio stays, whereas sanitize would put 1 in
// its place.
void ParticleSystem::setAspectRatio(float v) {
    if (std::isfinite(v) && v > 0.f) _config.aspectRatio = v;
}
void ParticleSystem::setSpeed(float v) { setFinite(_config.speed, v, "speed"); }
void ParticleSystem::setSpeedVar(float v) { setFinite(_config.speedVar, v, "speed variance"); }
void ParticleSystem::setTangentialAccel(float v) {
    setFinite(_config.tangentialAccel, v, "tangential acceleration");
}
void ParticleSystem::setTangentialAccelVar(float v) {
    setFinite(_config.tangentialAccelVar, v, "tangential acceleration variance");
}
void ParticleSystem::setRadialAccel(float v) {
    setFinite(_config.radialAccel, v, "radial acceleration");
}
void ParticleSystem::setRadialAccelVar(float v) {
    setFinite(_config.radialAccelVar, v, "radial acceleration variance");
}
void ParticleSystem::setStartRadius(float v) { setFinite(_config.startRadius, v, "radius"); }
void ParticleSystem::setStartRadiusVar(float v) {
    setFinite(_config.startRadiusVar, v, "radius variance");
}
void ParticleSystem::setEndRadius(float v) { setFinite(_config.endRadius, v, "radius"); }
void ParticleSystem::setEndRadiusVar(float v) {
    setFinite(_config.endRadiusVar, v, "radius variance");
}
void ParticleSystem::setRotatePerSecond(float v) {
    setFinite(_config.rotatePerSecond, v, "rotation speed");
}
void ParticleSystem::setRotatePerSecondVar(float v) {
    setFinite(_config.rotatePerSecondVar, v, "rotation speed variance");
}

// The slot may still hold a dead particle, so every field shared by both modes is written. Those
// of the other mode are left as they were.
void ParticleSystem::initParticle(Particle& p, const Vec2& origin) {
    const ParticleConfig& c = _config;
    // Life 1 with variance 0.5 gives 0.5 to 1.5 seconds; a variance above the life can reach the
    // floor of 0.
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * rnd11());
    // A particle without life dies in this frame's step; no rates to spread.
    float inv = p.timeToLive > 0.f ? 1.f / p.timeToLive : 0.f;

    p.pos = Vec2(c.sourcePosition.x + c.posVar.x * rnd11(),
                 c.sourcePosition.y + c.posVar.y * rnd11());
    p.origin = origin;

    Color4F start = varied(c.startColor, c.startColorVar);
    Color4F end = varied(c.endColor, c.endColorVar);
    p.color = start;
    // Rates are per second and spread over this particle's own life: alpha 1 to 0 over 2 seconds
    // is -0.5.
    p.deltaColor = Color4F((end.r - start.r) * inv, (end.g - start.g) * inv,
                           (end.b - start.b) * inv, (end.a - start.a) * inv);

    float startSize = std::max(0.f, c.startSize + c.startSizeVar * rnd11());
    p.size = startSize;
    // An exact match with the marker means no change in size: the particle keeps the start size it
    // drew, and the end variance is not used.
    if (c.endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0.f;
    } else {
        float endSize = std::max(0.f, c.endSize + c.endSizeVar * rnd11());
        p.deltaSize = (endSize - startSize) * inv;
    }

    float startSpin = c.startSpin + c.startSpinVar * rnd11();
    float endSpin = c.endSpin + c.endSpinVar * rnd11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inv;

    // One angle serves both modes: the direction of flight in gravity mode, the place on the
    // circle in radius mode.
    float a = (c.angle + c.angleVar * rnd11()) * kDegToRad;
    if (c.emitterMode == EmitterMode::Gravity) {
        float speed = c.speed + c.speedVar * rnd11();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * rnd11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rnd11();
        // Replaces the start spin, except for a particle born without speed.
        if (c.rotationIsDir && (p.dir.x != 0.f || p.dir.y != 0.f))
            p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * rnd11();
        float endRadius = c.endRadius == START_RADIUS_EQUAL_TO_END_RADIUS
                              ? startRadius
                              : c.endRadius + c.endRadiusVar * rnd11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * inv;
        p.angle = a;
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * rnd11()) * kDegToRad;
        // Overrides the position drawn above, so posVar has no effect in radius mode.
        p.pos = c.sourcePosition + Vec2(std::cos(a), std::sin(a)) * p.radius;
    }
}

Vec2 ParticleSystem::emitterOrigin() const {
    switch (_config.positionType) {
        case PositionType::Free: return getNodeToWorldTransform().apply(Vec2::ZERO);
        case PositionType::Relative: return getNodeToParentTransform().apply(Vec2::ZERO);
        case PositionType::Grouped: break;
    }
    return Vec2::ZERO;
}

// Emission comes before stepping, so a newborn is aged and moved by the full dt in the update that
// creates it.
void ParticleSystem::update(float dt) {
    if (!std::isfinite(dt) || dt < 0.f) return;
    const int total = _config.totalParticles;

    if (_active) {
        if (_particleCount < total) {
            // The fraction carries over between updates. At 50 per second and dt 1/60 the counter
            // gains 0.83: nothing is born at first, then at 1.67 one particle is, and 0.67
            // remains.
            _emitCounter += dt * _emissionRate;
            if (_emitCounter >= 1.f) {
                // Looked up once, and only when something is due; all births of this update share
                // it.
                Vec2 origin = emitterOrigin();
                while (_emitCounter >= 1.f && _particleCount < total) {
                    initParticle(_particles[std::size_t(_particleCount)], origin);
                    ++_particleCount;
                    _emitCounter -= 1.f;
                }
            }
        }
        // A full system does not save up a burst for when room frees up.
        if (_particleCount >= total) _emitCounter = 0.f;
        _elapsed += dt;
        // Checked after emitting, so even a duration of 0 emits for one update before it stops.
        if (_config.duration != DURATION_INFINITY && _elapsed > _config.duration) stopSystem();
    }

    const StepConstants constants = stepConstants(_config, dt);
    // The index stays put after a death because the particle moved into the slot has not been
    // stepped yet. With three live and slot 0 dying, slot 2 is copied to slot 0 and stepped there
    // next.
    for (int i = 0; i < _particleCount;) {
        Particle& p = _particles[std::size_t(i)];
        if (stepParticle(p, dt, constants)) {
            ++i;
        } else {
            // Order does not matter: the last live one takes the dead one's slot.
            --_particleCount;
            if (i != _particleCount) p = _particles[std::size_t(_particleCount)];
        }
    }

    // An active system can be empty between births, so having no particles is not enough to count
    // as finished.
    if (_autoRemoveOnFinish && !_active && _particleCount == 0 && !_removed && getParent()) {
        _removed = true;
        // Last thing this update does: the parent may hold the only reference.
        retain();
        removeFromParentAndCleanup(true);
        // May destroy this node, so no member may be touched after it.
        release();
    }
}

}  // namespace eng
