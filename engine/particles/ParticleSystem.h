#pragma once
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/scene/Node.h"

namespace eng {

// A particle emitter node: emits, moves and ages its particles in its
// scheduled update (fixed frame dt, randomness from eng::Random). Storage for
// the total particle count is made up front, so running allocates nothing.
// Draws nothing itself; ParticleSystemQuad does.
class ParticleSystem : public Node {
public:
    using EmitterMode = ParticleConfig::EmitterMode;
    using PositionType = ParticleConfig::PositionType;
    static constexpr float DURATION_INFINITY = ParticleConfig::kDurationInfinity;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = ParticleConfig::kStartSizeEqualToEndSize;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS =
        ParticleConfig::kStartRadiusEqualToEndRadius;

    // One live particle, in the node's space (see PositionType for `origin`).
    struct Particle {
        Vec2 pos;
        Vec2 origin;  // emitter origin at birth: world (Free) or parent (Relative) space
        Color4F color, deltaColor;
        float size = 0.f, deltaSize = 0.f;
        float rotation = 0.f, deltaRotation = 0.f;
        float timeToLive = 0.f;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0.f, tangentialAccel = 0.f;
        // Radius mode.
        float angle = 0.f, degreesPerSecond = 0.f, radius = 0.f, deltaRadius = 0.f;
    };

    bool init() override;
    bool initWithTotalParticles(int numberOfParticles);
    // Takes the config (clamping its counts) and loads its texture.
    virtual bool initWithConfig(const ParticleConfig& config);
    // Reads a plist through FileUtils; a bad or missing file is logged and
    // gives a default system (still a valid node).
    bool initWithFile(const std::string& plistFile);

    // Starts emitting again from the beginning, dropping live particles.
    void resetSystem();
    // Stops emitting; live particles play out.
    void stopSystem();
    bool isActive() const { return _active; }
    bool isFull() const { return _particleCount == _config.totalParticles; }
    int getParticleCount() const { return _particleCount; }

    int getTotalParticles() const { return _config.totalParticles; }
    // Clamped to 1..5000. Grows the storage only when it is larger than ever
    // before; particles beyond a smaller total are dropped.
    virtual void setTotalParticles(int total);

    // Removes the node from its parent once the duration is over and the last
    // particle has died (once, at the end of that update).
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // ---- properties (see ParticleConfig) -----------------------------------
    const ParticleConfig& getConfig() const { return _config; }
    void setDuration(float seconds);
    float getDuration() const { return _config.duration; }
    // 0 = total particles / life.
    void setEmissionRate(float perSecond);
    float getEmissionRate() const { return _emissionRate; }
    void setEmitterMode(EmitterMode mode) { _config.emitterMode = mode; }
    EmitterMode getEmitterMode() const { return _config.emitterMode; }
    void setPositionType(PositionType type) { _config.positionType = type; }
    PositionType getPositionType() const { return _config.positionType; }

    void setLife(float v);
    float getLife() const { return _config.life; }
    void setLifeVar(float v);
    float getLifeVar() const { return _config.lifeVar; }
    void setAngle(float degrees);
    float getAngle() const { return _config.angle; }
    void setAngleVar(float degrees);
    float getAngleVar() const { return _config.angleVar; }
    void setStartSize(float v);
    float getStartSize() const { return _config.startSize; }
    void setStartSizeVar(float v);
    float getStartSizeVar() const { return _config.startSizeVar; }
    void setEndSize(float v);
    float getEndSize() const { return _config.endSize; }
    void setEndSizeVar(float v);
    float getEndSizeVar() const { return _config.endSizeVar; }
    void setStartSpin(float degrees);
    float getStartSpin() const { return _config.startSpin; }
    void setStartSpinVar(float degrees);
    float getStartSpinVar() const { return _config.startSpinVar; }
    void setEndSpin(float degrees);
    float getEndSpin() const { return _config.endSpin; }
    void setEndSpinVar(float degrees);
    float getEndSpinVar() const { return _config.endSpinVar; }
    void setAspectRatio(float widthOverHeight);
    float getAspectRatio() const { return _config.aspectRatio; }
    void setStartColor(const Color4F& c) { _config.startColor = c; }
    const Color4F& getStartColor() const { return _config.startColor; }
    void setStartColorVar(const Color4F& c) { _config.startColorVar = c; }
    const Color4F& getStartColorVar() const { return _config.startColorVar; }
    void setEndColor(const Color4F& c) { _config.endColor = c; }
    const Color4F& getEndColor() const { return _config.endColor; }
    void setEndColorVar(const Color4F& c) { _config.endColorVar = c; }
    const Color4F& getEndColorVar() const { return _config.endColorVar; }
    void setSourcePosition(const Vec2& p) { _config.sourcePosition = p; }
    const Vec2& getSourcePosition() const { return _config.sourcePosition; }
    void setPosVar(const Vec2& v) { _config.posVar = v; }
    const Vec2& getPosVar() const { return _config.posVar; }

    // Gravity mode.
    void setGravity(const Vec2& g) { _config.gravity = g; }
    const Vec2& getGravity() const { return _config.gravity; }
    void setSpeed(float v);
    float getSpeed() const { return _config.speed; }
    void setSpeedVar(float v);
    float getSpeedVar() const { return _config.speedVar; }
    void setTangentialAccel(float v);
    float getTangentialAccel() const { return _config.tangentialAccel; }
    void setTangentialAccelVar(float v);
    float getTangentialAccelVar() const { return _config.tangentialAccelVar; }
    void setRadialAccel(float v);
    float getRadialAccel() const { return _config.radialAccel; }
    void setRadialAccelVar(float v);
    float getRadialAccelVar() const { return _config.radialAccelVar; }
    void setRotationIsDir(bool v) { _config.rotationIsDir = v; }
    bool getRotationIsDir() const { return _config.rotationIsDir; }

    // Radius mode.
    void setStartRadius(float v);
    float getStartRadius() const { return _config.startRadius; }
    void setStartRadiusVar(float v);
    float getStartRadiusVar() const { return _config.startRadiusVar; }
    void setEndRadius(float v);
    float getEndRadius() const { return _config.endRadius; }
    void setEndRadiusVar(float v);
    float getEndRadiusVar() const { return _config.endRadiusVar; }
    void setRotatePerSecond(float degrees);
    float getRotatePerSecond() const { return _config.rotatePerSecond; }
    void setRotatePerSecondVar(float degrees);
    float getRotatePerSecondVar() const { return _config.rotatePerSecondVar; }

    void setBlendFunc(const BlendFunc& blend) { _config.blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _config.blendFunc; }

    // The live particles, [0, getParticleCount()).
    const Particle* getParticles() const { return _particles.data(); }

    void onEnter() override;
    void update(float dt) override;

protected:
    ParticleSystem() = default;
    // The storage just grew to `capacity` particles (quads follow).
    virtual void onCapacityChanged(int capacity) {}
    // A config was taken: load its texture.
    virtual void onConfigChanged() {}
    ParticleConfig _config;

private:
    void initParticle(Particle& p, const Vec2& origin);
    Vec2 emitterOrigin() const;

    std::vector<Particle> _particles;  // capacity ever reached; first _particleCount live
    int _particleCount = 0;
    float _emissionRate = 0.f;  // resolved (never 0 unless nothing emits)
    float _emitCounter = 0.f;
    float _elapsed = 0.f;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    bool _removed = false;
};

}  // namespace eng
