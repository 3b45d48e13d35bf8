#pragma once
#include "engine/particles/ParticleSystemQuad.h"

namespace eng {

// Soft grey puffs drifting up and fading, e.g. exhaust smoke.
class ParticleSmoke : public ParticleSystemQuad {
public:
    static ParticleSmoke* create();
    static ParticleSmoke* createWithTotalParticles(int numberOfParticles);

    bool init() override;
    bool initWithTotalParticles(int numberOfParticles);

protected:
    ParticleSmoke() = default;
};

}  // namespace eng
