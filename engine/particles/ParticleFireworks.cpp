/*
 * Fills a particle configuration with a fixed fireworks look and hands it to the base class. Both
 * create functions end in the same initialiser and differ just in the particle count.
 */
#include "engine/particles/ParticleFireworks.h"

namespace eng {

namespace {
constexpr int kDefaultTotal = 800;
}

ParticleFireworks* ParticleFireworks::create() {
    auto* s = new ParticleFireworks();
    return finishCreate(s, s->init());
}

ParticleFireworks* ParticleFireworks::createWithTotalParticles(int numberOfParticles) {
    auto* s = new ParticleFireworks();
    return finishCreate(s, s->initWithTotalParticles(numberOfParticles));
}

bool ParticleFireworks::init() { return initWithTotalParticles(kDefaultTotal); }

bool ParticleFireworks::initWithTotalParticles(int numberOfParticles) {
    ParticleConfig c;
    // The emission rate is left at 0, meaning count divided by life: 800 / 2 = 400 particles a
    // second by default.
    c.totalParticles = numberOfParticles;
    // A finite show, so a system set to remove itself does so.
    c.duration = 2.f;
    c.positionType = ParticleConfig::PositionType::Relative;
    // Rising at 230 against a pull of 110, an average particle climbs for about 2.1 seconds, close
    // to its mean life of 2.
    c.gravity = Vec2(0.f, -110.f);
    c.angle = 90.f;
    c.angleVar = 28.f;
    c.speed = 230.f;
    c.speedVar = 70.f;
    c.life = 2.f;
    c.lifeVar = 0.6f;
    c.startSize = 14.f;
    c.startSizeVar = 5.f;
    c.endSize = 4.f;
    c.endSizeVar = 2.f;
    c.startSpin = 0.f;
    c.startSpinVar = 180.f;
    c.endSpinVar = 360.f;
    c.startColor = Color4F(1.f, 0.82f, 0.35f, 1.f);
    c.startColorVar = Color4F(0.f, 0.18f, 0.35f, 0.f);
    c.endColor = Color4F(1.f, 0.45f, 0.2f, 0.f);
    c.endColorVar = Color4F(0.f, 0.2f, 0.2f, 0.f);
    c.blendFunc = BlendFunc::ADDITIVE;
    return initWithConfig(c);
}

}  // namespace eng
