#pragma once
#include "engine/particles/ParticleSystemQuad.h"

namespace eng {

// Golden bursts shooting up and falling back: the finish line's celebration.
class ParticleFireworks : public ParticleSystemQuad {
public:
    static ParticleFireworks* create();
    static ParticleFireworks* createWithTotalParticles(int numberOfParticles);

    bool init() override;
    bool initWithTotalParticles(int numberOfParticles);

protected:
    ParticleFireworks() = default;
};

}  // namespace eng
