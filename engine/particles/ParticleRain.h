#pragma once
#include "engine/particles/ParticleSystemQuad.h"

namespace eng {

// Screen-wide rain falling from the emitter's line as thin streaks; place
// it at the top edge in the middle of the screen.
class ParticleRain : public ParticleSystemQuad {
public:
    static ParticleRain* create();
    static ParticleRain* createWithTotalParticles(int numberOfParticles);

    bool init() override;
    bool initWithTotalParticles(int numberOfParticles);

protected:
    ParticleRain() = default;
};

}  // namespace eng
