/*
 * Fills a config for a wide band of slowly sinking flakes and hands it to the base class, which
 * emits, moves and ages them. Both factories pass the new node with its init result to
 * finishCreate, and init only supplies the default count.
 */
#include "engine/particles/ParticleSnow.h"

namespace eng {

namespace {
constexpr int kDefaultTotal = 200;
}  // namespace

ParticleSnow* ParticleSnow::create() {
    auto* s = new ParticleSnow();
    return finishCreate(s, s->init());
}

ParticleSnow* ParticleSnow::createWithTotalParticles(int numberOfParticles) {
    auto* s = new ParticleSnow();
    return finishCreate(s, s->initWithTotalParticles(numberOfParticles));
}

bool ParticleSnow::init() { return initWithTotalParticles(kDefaultTotal); }

bool ParticleSnow::initWithTotalParticles(int numberOfParticles) {
    ParticleConfig c;
    c.totalParticles = numberOfParticles;
    c.positionType = ParticleConfig::PositionType::Grouped;
    c.sourcePosition = Vec2(0.f, 16.f);
    c.posVar = Vec2(weatherHalfSpread(), 0.f);
    // Slow, wide-angled fall with a sideways pull: flakes drift as they sink.
    c.angle = -90.f;
    c.angleVar = 12.f;
    c.speed = 45.f;
    c.speedVar = 15.f;
    // At the middle values a flake sinks 45 * 4 + 10 * 4 * 4 / 2 = 260 units in its life, so a
    // longer fall needs more life or speed.
    c.gravity = Vec2(0.f, -10.f);
    c.tangentialAccelVar = 12.f;
    c.life = 4.f;
    c.lifeVar = 1.f;
    c.startSize = 9.f;
    c.startSizeVar = 4.f;
    c.startSpinVar = 180.f;
    c.endSpinVar = 360.f;
    c.startColor = Color4F(1.f, 1.f, 1.f, 1.f);
    c.startColorVar = Color4F(0.f, 0.f, 0.f, 0.1f);
    c.endColor = Color4F(1.f, 1.f, 1.f, 0.25f);
    c.blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    return initWithConfig(c);
}

}  // namespace eng
