#include "engine/particles/ParticleSmoke.h"

namespace eng {

namespace {
constexpr int kDefaultTotal = 70;
}

ParticleSmoke* ParticleSmoke::create() {
    auto* s = new ParticleSmoke();
    return finishCreate(s, s->init());
}

ParticleSmoke* ParticleSmoke::createWithTotalParticles(int numberOfParticles) {
    auto* s = new ParticleSmoke();
    return finishCreate(s, s->initWithTotalParticles(numberOfParticles));
}

bool ParticleSmoke::init() { return initWithTotalParticles(kDefaultTotal); }

bool ParticleSmoke::initWithTotalParticles(int numberOfParticles) {
    ParticleConfig c;
    c.totalParticles = numberOfParticles;
    // Puffs stay where they were blown out while the emitter (a vehicle)
    // moves on, and scroll with whatever carries it.
    c.positionType = ParticleConfig::PositionType::Relative;
    c.gravity = Vec2(0.f, 18.f);  // warm exhaust drifts up
    c.angle = 90.f;
    c.angleVar = 10.f;
    c.speed = 30.f;
    c.speedVar = 10.f;
    c.posVar = Vec2(2.f, 2.f);
    c.life = 1.1f;
    c.lifeVar = 0.35f;
    c.startSize = 16.f;
    c.startSizeVar = 6.f;
    c.endSize = 34.f;
    c.endSizeVar = 8.f;
    c.startSpinVar = 180.f;
    c.endSpinVar = 180.f;
    c.startColor = Color4F(0.62f, 0.62f, 0.64f, 0.55f);
    c.startColorVar = Color4F(0.05f, 0.05f, 0.05f, 0.1f);
    c.endColor = Color4F(0.75f, 0.75f, 0.78f, 0.f);
    c.blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    return initWithConfig(c);
}

}  // namespace eng
