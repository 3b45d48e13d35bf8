#pragma once

class b2Body;
class b2World;

// Box2D never reports a world gone to NaN: it spreads through the broad phase
// and a later step can loop for ever in its time-of-impact solver. Checked
// after every step, so the caller stops stepping before that.
class PhysicsSanity {
public:
    // The first body whose position, angle or velocities are not finite; null
    // when every body is sound.
    static const b2Body* firstNonFiniteBody(const b2World& world);
};
