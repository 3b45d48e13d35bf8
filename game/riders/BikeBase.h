#pragma once
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "game/riders/BaseHero.h"
#include "game/riders/RiderControls.h"

class RiderControlsTap;
class SimpleParticle;

// A two-wheeled vehicle with a jointed rider. Drives and brakes the rear
// wheel from the touch halves, leans with a torque from the smoothed tilt,
// counts the wheels' ground contacts (air time), watches a sensor on the
// rider for a crash, and throws dirt where the rear tyre skids on dirt.
//
// Contacts arrive inside the world step: they only set flags, remember
// contacts and post notifications. Joints and fixtures change in OnAfterStep.
class BikeBase : public BaseHero {
public:
    static constexpr const char* kHeroFailedNotification = "hero failed mission";
    static constexpr int kRiderJointCount = 7;
    static constexpr int kParticlePoolSize = 50;
    // The clods of dirt thrown up by the rear tyre.
    static constexpr const char* kDirtPicture = "images/obj/particle_rock2.png";
    // Lean torque limit (N m); a tilt within +-kTiltDeadZone does nothing.
    static constexpr float kMaxLeanTorque = 1800.0f;
    static constexpr float kTiltDeadZone = 1.0f;
    static constexpr float kLeanGain = 5.0f;
    // Braking holds the rear wheel with this much torque (N m).
    static constexpr float kBrakeTorque = 1000.0f;
    // Linear damping (1/s) of every part once the race is won.
    static constexpr float kRunOutDamping = 0.8f;

    enum DriveState { kBraking = 0, kDriving = 1, kCoasting = 2 };

    ~BikeBase() override;

    // --- its own virtual operations, in slot order ---

    // Destroys the rider joints and the crash sensor (after a step only).
    virtual void decoupleRiderFromBike();
    virtual bool isBraking() const;
    virtual bool isPedaling() const;
    // Runs the motors; nothing here.
    virtual void updateMotorSpeed(bool accelerate, bool brake) {}
    // Lean torque from the smoothed tilt (m/s^2).
    virtual void tilt(float x);

    // --- overrides ---

    std::string getFilename() const override { return filename; }
    std::string getBodyName() const override { return "mainBody"; }
    // Kept for this frame's update, which leans with it (once a frame, so the
    // lean does not depend on how often the sensor reports).
    void onAccelerationAvgX(float averageX) override;
    void afterLoadProcessing(b2dJson* json) override;
    using BaseHero::afterLoadProcessing;
    void OnAfterStep() override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void update(float dt) override;
    void pause() override;
    void resume() override;

    // --- controls ---

    // Sees every frame's controls before the bike acts on them; not owned,
    // null for none. A replay's tap replaces them.
    void setControlsTap(RiderControlsTap* tap) { controlsTap = tap; }
    RiderControlsTap* getControlsTap() const { return controlsTap; }
    // What the bike acted on in its last frame.
    const RiderControls& getLastControls() const { return lastControls; }
    // Assist: the bike gently levels itself in the air and while landing,
    // and tops out lower; touches and tilt work as ever.
    void setAssist(bool on) { assist = on; }
    bool isAssist() const { return assist; }
    // Frames after a wheel touched down during which assist still levels.
    static constexpr int kAssistLandingFrames = 20;
    // The levelling torque: per radian off level (N m), per rad/s of spin
    // (N m s), and its cap (N m), well under the player's own lean.
    static constexpr float kAssistAngleGain = 500.0f;
    static constexpr float kAssistSpinGain = 150.0f;
    static constexpr float kAssistMaxTorque = 700.0f;
    // Steepest ground it levels along (rad), and on the ground how far off
    // the ground's slope the bike may lean before it helps (rad).
    static constexpr float kAssistMaxAim = 0.8f;
    static constexpr float kAssistGroundLimit = 0.5f;
    // Share of the drive motor's speed assist allows: a lower top speed.
    static constexpr float kAssistTopSpeedShare = 0.8f;

    // The race is won: the rider takes no more input, brakes to a stop and
    // no longer fails (a spill after the line is not a lost race).
    void finishRace();
    bool isRaceFinished() const { return raceFinished; }

    // --- queries ---

    bool isAirTime() const { return rearGroundContacts <= 0 && frontGroundContacts <= 0; }
    bool isReady() const { return ready; }
    bool isCrashed() const { return crashed; }
    bool hasFallen() const { return fell; }
    bool hasFailed() const { return failed; }
    int getRearGroundContacts() const { return rearGroundContacts; }
    int getFrontGroundContacts() const { return frontGroundContacts; }
    int getDriveState() const { return driveState; }
    b2Body* getLeanBody() const { return leanBody; }
    b2Body* getRearWheel() const { return rearWheel; }
    b2Body* getFrontWheel() const { return frontWheel; }
    b2Joint* getRearDriveJoint() const { return rearDriveJoint; }
    b2Fixture* getCrashSensor() const { return crashSensor; }
    b2Fixture* getRearTyre() const { return rearTyre; }
    bool isBrakingOnDirt() const { return brakingOnDirt; }
    int getDirtContactCount() const { return static_cast<int>(dirtContacts.size()); }
    const std::vector<eng::RefPtr<SimpleParticle>>& getParticlePool() const { return particlePool; }
    int getActiveParticleCount() const { return static_cast<int>(activeParticles.size()); }

    // Throws one dirt particle at p (m) between two bodies moving at vA and
    // vB (m/s) with skid strength s. `particleType` does not change it.
    void spawnParticle(const b2Vec2& p, const b2Vec2& vA, const b2Vec2& vB, float s,
                       int particleType);

    // A rubber-on-dirt contact: the rear tyre on a static fixture whose
    // friction lies strictly between 0.7 and 0.9.
    bool isDirtContact(const b2Contact* contact) const;

    // Motor of a revolute, wheel or prismatic joint, by its own type; other
    // joints and null are ignored (0 when read).
    static float getMaxMotorTorque(const b2Joint* joint);
    static float getMotorSpeed(const b2Joint* joint);
    static bool isMotorEnabled(const b2Joint* joint);
    static void setMotor(b2Joint* joint, bool enabled, float maxTorque, float speed);
    static void setMaxMotorTorque(b2Joint* joint, float maxTorque);
    static void setMotorSpeed(b2Joint* joint, float speed);
    static void enableMotor(b2Joint* joint, bool enabled);

protected:
    explicit BikeBase(const std::string& fileName);

    // Joints and fixtures found by name after loading (null when missing).
    b2Joint* findJoint(b2dJson* json, const char* name) const;
    b2Body* findBody(b2dJson* json, const char* name) const;
    // Looks up `names` into `out`, logging each one the scene lacks.
    void findJoints(b2dJson* json, const char* const* names, int count, b2Joint** out) const;
    // Destroys a joint of this bike once; clears the slot and, through
    // forgetJoint, every other field that names the same joint.
    void destroyJoint(b2Joint*& joint);
    virtual void forgetJoint(b2Joint* joint);
    void destroyCrashSensor();
    // The per-frame scan of dirtContacts.
    void checkParticleContacts(int particleType);
    // Still one of the rear wheel's contacts in the world.
    bool isLiveTyreContact(const b2Contact* contact) const;
    SimpleParticle* nextPooledParticle();
    void handleContact(b2Fixture* mine, b2Fixture* other, bool begin);
    void applyAssist();

    b2Joint* rearDriveJoint = nullptr;
    b2WheelJoint* frontDriveJoint = nullptr;
    b2Body* leanBody = nullptr;
    b2Joint* riderJoints[kRiderJointCount] = {};
    b2Body* rearWheel = nullptr;
    b2Body* frontWheel = nullptr;
    int rearGroundContacts = 0;
    int frontGroundContacts = 0;
    bool crashed = false;
    bool fell = false;
    bool failed = false;
    bool ready = false;
    b2Fixture* crashSensor = nullptr;
    float rearDriveTorque = 0.0f;   // N m
    float rearDriveSpeed = 0.0f;    // rad/s
    float frontDriveTorque = 0.0f;
    float frontDriveSpeed = 0.0f;
    int driveState = kCoasting;
    b2RevoluteJoint* crankJoint = nullptr;
    bool brakingOnDirt = false;
    // Fixed capacity, searched linearly: contacts come and go every few
    // frames and must not allocate.
    std::vector<b2Contact*> dirtContacts;
    std::vector<SimpleParticle*> activeParticles;
    b2Fixture* rearTyre = nullptr;
    std::vector<eng::RefPtr<SimpleParticle>> particlePool;
    int nextParticle = 0;
    std::string filename;
    RiderControlsTap* controlsTap = nullptr;
    int8_t pendingLean = RiderControls::kNoLean;  // from this frame's sensor sample
    RiderControls lastControls;
    bool assist = false;
    int framesSinceLanding = 0;  // assist: counts up from a wheel's touch-down
    bool raceFinished = false;
};
