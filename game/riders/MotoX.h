#pragma once
#include <string>

#include <box2d/box2d.h>

#include "game/riders/BikeBase.h"

namespace eng {
class ParticleSystemQuad;
}

// The motocross bike the player races: built from the scene text held in the
// program, recoloured by swapping the picture folder, with its own motor
// control, engine and tyre sounds, exhaust smoke and rider release.
class MotoX : public BikeBase {
public:
    static constexpr const char* kSceneFile = "templates/motox/motox_orange.json";
    static constexpr const char* kOrange = "Motocross_Orange";
    static constexpr const char* kSmokePicture = "images/obj/Particles/smoke.png";
    static constexpr int kReleasedRiderJointCount = 15;
    static constexpr int kRearWheelJointCount = 5;
    static constexpr int kFrontWheelJointCount = 4;
    // Motor values: the scene's own are not read.
    static constexpr float kDriveTorque = 300.0f;  // N m
    // Rear wheel target (rad/s), kept under Box2D's spin cap: a body turns
    // at most b2_maxRotation (a quarter turn) a step, 94.25 rad/s at 60 Hz.
    // A target above it is never reached, so in the air the motor would keep
    // its full torque on the frame and spin the bike backwards without end.
    // 85 rad/s is 42 m/s on the 0.498 m tyre, faster than any track asks;
    // below it the motor pushes with the same 300 N m, so climbs are as strong.
    static constexpr float kDriveSpeed = 85.0f;
    static constexpr int kSmokeWhileDriving = 120;
    static constexpr int kSmokeOtherwise = 50;

    static constexpr const char* kIdleSoundFile = "sounds/engine.wav";
    static constexpr const char* kBoostSoundFile = "sounds/engine_gas.mp3";
    static constexpr const char* kSqueakSoundFile = "sounds/tire_squeak.mp3";
    static constexpr const char* kCrashSoundFile = "sounds/bonecrack.wav";

    // The scene file name is kept but not read; colourName is the picture
    // folder word ("Motocross_Orange", ...). Null when the scene did not build.
    static MotoX* create(b2World* world, const std::string& sceneFile,
                         const std::string& colourName);
    static MotoX* createOrange(b2World* world);

    // Every occurrence of `from`, searching on after each inserted `to`.
    static void replaceAll(std::string& text, const std::string& from, const std::string& to);

    ~MotoX() override;

    bool initWithWorld(b2World* world) override;
    void afterLoadProcessing(b2dJson* json) override;
    using BikeBase::afterLoadProcessing;
    void updateMotorSpeed(bool accelerate, bool brake) override;
    bool isBraking() const override { return driveState == kBraking; }
    bool isPedaling() const override { return driveState == kDriving; }
    void decoupleRiderFromBike() override;
    void visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld) override;
    void pause() override;
    void resume() override;

    const std::string& getColourName() const { return colourName; }
    eng::ParticleSystemQuad* getSmoke() const { return smoke; }
    b2Body* getTailpipe() const { return tailpipe; }
    b2WheelJoint* getMotorJoint() const { return motorJoint; }
    long long getIdleSound() const { return idleSound; }
    long long getBoostSound() const { return boostSound; }
    long long getSqueakSound() const { return squeakSound; }

protected:
    MotoX(const std::string& sceneFile, const std::string& colourName);

    // Effects play only with the "fx" switch on; ids are -1 when none plays.
    long long playSound(const std::string& file, bool loop, float gain) const;
    void stopSound(long long& id);
    void startIdle();
    void startBoost();
    void setSmokeTotal(int total);
    void forgetJoint(b2Joint* joint) override;

    eng::ParticleSystemQuad* smoke = nullptr;  // child
    b2Body* tailpipe = nullptr;
    b2WheelJoint* motorJoint = nullptr;
    b2Joint* releasedRiderJoints[kReleasedRiderJointCount] = {};
    b2Joint* rearWheelJoints[kRearWheelJointCount] = {};
    b2Joint* frontWheelJoints[kFrontWheelJointCount] = {};
    std::string colourName;
    long long squeakSound = -1;
    long long idleSound = -1;
    long long boostSound = -1;
};
