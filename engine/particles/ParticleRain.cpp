#include "engine/particles/ParticleRain.h"

namespace eng {

namespace {
constexpr int kDefaultTotal = 300;
}  // namespace

ParticleRain* ParticleRain::create() {
    auto* s = new ParticleRain();
    return finishCreate(s, s->init());
}

ParticleRain* ParticleRain::createWithTotalParticles(int numberOfParticles) {
    auto* s = new ParticleRain();
    return finishCreate(s, s->initWithTotalParticles(numberOfParticles));
}

bool ParticleRain::init() { return initWithTotalParticles(kDefaultTotal); }

bool ParticleRain::initWithTotalParticles(int numberOfParticles) {
    ParticleConfig c;
    c.totalParticles = numberOfParticles;
    c.positionType = ParticleConfig::PositionType::Grouped;
    // A line along the top edge, a little above it so drops enter moving.
    c.sourcePosition = Vec2(0.f, 24.f);
    c.posVar = Vec2(weatherHalfSpread(), 0.f);
    // Slanted by a light wind; streaks point along their fall.
    c.angle = -100.f;
    c.angleVar = 3.f;
    c.speed = 560.f;
    c.speedVar = 80.f;
    c.gravity = Vec2(-12.f, -80.f);
    c.rotationIsDir = true;
    c.aspectRatio = 7.f;
    c.life = 1.5f;
    c.lifeVar = 0.3f;
    c.startSize = 3.f;
    c.startSizeVar = 1.f;
    c.startColor = Color4F(0.78f, 0.84f, 0.96f, 0.65f);
    c.startColorVar = Color4F(0.05f, 0.05f, 0.03f, 0.15f);
    c.endColor = Color4F(0.78f, 0.84f, 0.96f, 0.4f);
    c.blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    return initWithConfig(c);
}

}  // namespace eng
