#pragma once
#include "engine/particles/ParticleSystemQuad.h"

namespace eng {

// Screen-wide snow drifting down from the emitter's line; place it at the
// top edge in the middle of the screen.
class ParticleSnow : public ParticleSystemQuad {
public:
    static ParticleSnow* create();
    static ParticleSnow* createWithTotalParticles(int numberOfParticles);

    bool init() override;
    bool initWithTotalParticles(int numberOfParticles);

protected:
    ParticleSnow() = default;
};

}  // namespace eng
