#pragma once
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/events/Acceleration.h"
#include "engine/events/Touch.h"
#include "game/scene/RUBELoader.h"

namespace eng {
class Event;
}

// The player's vehicle and rider as a whole: a scene file added to the race
// world, one main body the camera follows and distance is measured from, and
// the controls. A finger on the right half of the screen means accelerate,
// one on the left half brake; the accelerometer is smoothed into a lean
// value that the bikes turn into torque.
class BaseHero : public RUBELoader {
public:
    static constexpr int kAccelerationSamples = 10;
    // Smoothed tilt is clamped to this, either way (m/s^2).
    static constexpr float kMaxAccelerationAverage = 10.0f;

    ~BaseHero() override;

    // --- its own virtual operations, in slot order ---

    // Main body's linear velocity in points per second; (0, 0) without one.
    virtual eng::Vec2 getVelocity() const;
    // Loads getFilename() into the world; true.
    virtual bool initWithWorld(b2World* world);
    virtual std::string getFilename() const { return std::string(); }
    // Name of the main body in the scene file.
    virtual std::string getBodyName() const { return "player"; }
    // Main body position in points.
    virtual eng::Vec2 getFollowBodyPosition() const;
    // Tenths of a world unit the main body went right of its start; 0 when left.
    virtual int getTraveledDistance() const;
    // The smoothed tilt (m/s^2, -10 .. 10) after every accelerometer sample.
    virtual void onAccelerationAvgX(float averageX) {}
    virtual bool isAlive() const { return alive; }
    virtual void onAcceleration(eng::Acceleration* acceleration, eng::Event* event);
    virtual void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) {}
    virtual void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event);

    // --- overrides ---

    bool isOffscreenReleasable() const override { return false; }
    // The rider hears the start and end of every contact in the world (its
    // wheels, crash sensor and dirt are many bodies).
    unsigned contactInterest() const override {
        return kBeginContacts | kEndContacts | kContactsOfAnyBody;
    }
    // Main body from getBodyName(), sprites, input listeners, the update.
    void afterLoadProcessing(b2dJson* json) override;
    using RUBELoader::afterLoadProcessing;
    void update(float dt) override {}
    // Sprites go onto their bodies before anything is drawn.
    void visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld) override;

    // Zeroes the ten samples (not the ring position, not the average).
    void resetAccelerationValues();
    // Forgets both touch roles: a finger lifted while the controls were not
    // listening (paused) must not keep driving.
    void clearTouchRoles();
    // Takes the roles of the touches held right now, as if they began now:
    // a key or finger held when a race starts or resumes is seen.
    void adoptHeldTouches();
    // Listening again in a running scene: takes the touches held now.
    void onEnter() override;

    void setHandleUserInput(bool handle) { handleUserInput = handle; }
    bool isHandleUserInput() const { return handleUserInput; }
    bool isLeftTouchHeld() const { return static_cast<bool>(leftTouch); }
    bool isRightTouchHeld() const { return static_cast<bool>(rightTouch); }
    const b2Vec2& getStartPosition() const { return startPosition; }
    float getAccelerationAverageX() const { return accelerationAverageX; }

protected:
    BaseHero() = default;

    bool handleUserInput = true;
    eng::RefPtr<eng::Touch> leftTouch;   // began on the left half, not ended
    eng::RefPtr<eng::Touch> rightTouch;  // began on the right half, not ended
    b2Vec2 startPosition{0.0f, 0.0f};    // main body right after loading (m)
    bool alive = true;
    float accelerationSamples[kAccelerationSamples] = {};  // x * 9.81 (m/s^2)
    float accelerationAverageX = 0.0f;

    // Ring position, shared by all heroes (one exists at a time).
    static int accelerationWriteIndex;
};
