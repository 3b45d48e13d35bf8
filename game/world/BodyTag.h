#pragma once

class b2Body;
class b2World;

// The record the race world hangs on a body's user data. Every user datum of
// a body in the race world is one of these, owned through its body: make
// them with attach(), free them with detach() before a body goes, or with
// detachAll() before the world goes.
class BodyTag {
public:
    // Marks the merged ground body.
    static constexpr int kGroundTag = 10000;

    // What a tagged body is, as the bike and the world layer read it.
    enum Kind {
        kFrontWheel = 0,
        kSectionSensor = 1,  // also the rear wheel, with index -1
        kGround = 3,
        kBridgePlank = 4,
        kRamp = 5,
    };

    BodyTag(int index, int tag, int kind) : index(index), tag(tag), kind(kind) {}

    int index = -1;  // terrain section index, or -1
    int tag = 0;     // kGroundTag on the ground
    int kind = 0;    // see Kind

    // The body's tag, or null (no body, no tag).
    static BodyTag* of(const b2Body* body);
    // Hangs a new tag on the body, freeing one already there; returns it
    // (null for a null body).
    static BodyTag* attach(b2Body* body, int index, int tag, int kind);
    // Frees the body's tag, if any, and clears its user data.
    static void detach(b2Body* body);
    // detach() on every body of the world.
    static void detachAll(b2World* world);
};
