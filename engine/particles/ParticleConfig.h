#pragma once
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/render/Vertex.h"

namespace eng {

// Everything that shapes a particle system's look, as plain data: what a
// plist file holds and what the presets fill in. Angles are degrees
// counter-clockwise from +x (90 = up); spins are degrees clockwise, like node
// rotation; sizes and distances are points; times are seconds.
struct ParticleConfig {
    enum class EmitterMode { Gravity, Radius };
    // Where live particles are kept when the emitter moves: Free = they stay
    // put on the screen, Relative = they stay put in the emitter's parent,
    // Grouped = they move with the emitter.
    enum class PositionType { Free, Relative, Grouped };

    static constexpr float kDurationInfinity = -1.f;
    // As end size: keep the start size. As end radius: keep the start radius.
    static constexpr float kStartSizeEqualToEndSize = -1.f;
    static constexpr float kStartRadiusEqualToEndRadius = -1.f;
    static constexpr int kMinTotalParticles = 1;
    static constexpr int kMaxTotalParticles = 5000;

    int totalParticles = 100;
    float duration = kDurationInfinity;
    // Particles a second; 0 = totalParticles / life.
    float emissionRate = 0.f;
    EmitterMode emitterMode = EmitterMode::Gravity;
    PositionType positionType = PositionType::Free;

    float life = 1.f, lifeVar = 0.f;
    float angle = 90.f, angleVar = 0.f;
    float startSize = 10.f, startSizeVar = 0.f;
    float endSize = kStartSizeEqualToEndSize, endSizeVar = 0.f;
    float startSpin = 0.f, startSpinVar = 0.f;
    float endSpin = 0.f, endSpinVar = 0.f;
    // Quad width / height: above 1 draws streaks along the particle's
    // rotation (with rotationIsDir, along its path).
    float aspectRatio = 1.f;
    // Straight (not premultiplied) colours, components 0..1.
    Color4F startColor{1.f, 1.f, 1.f, 1.f}, startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F endColor{1.f, 1.f, 1.f, 0.f}, endColorVar{0.f, 0.f, 0.f, 0.f};
    // Emission point in the node's space and its spread (+-).
    Vec2 sourcePosition, posVar;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0.f, speedVar = 0.f;
    float tangentialAccel = 0.f, tangentialAccelVar = 0.f;
    float radialAccel = 0.f, radialAccelVar = 0.f;
    // Spin follows the direction of travel.
    bool rotationIsDir = false;

    // Radius mode: particles circle the source point.
    float startRadius = 0.f, startRadiusVar = 0.f;
    float endRadius = kStartRadiusEqualToEndRadius, endRadiusVar = 0.f;
    float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;

    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    // Name resolved through the texture cache; "" = the built-in soft dot.
    std::string textureFile;
};

}  // namespace eng
