/*
 * Builds the motocross bike from the built-in scene text and runs its motor, sounds, exhaust smoke
 * and breakup after a crash. The colour word is swapped in the text before loading;
 * afterLoadProcessing then picks out bodies, joints and the crash sensor by name, and the other
 * methods work on those pointers. updateMotorSpeed turns throttle and brake into one drive state
 * and keeps the sounds and smoke in step with it. Joint pointers may be held in several fields at
 * once, so forgetJoint has to clear each of them when a joint goes.
 */
#include "game/riders/MotoX.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSmoke.h"
#include "game/data/CommonSettings.h"
#include "game/riders/MotoXScene.h"
#include "game/world/BodyTag.h"
#include "game/world/WorldUnits.h"
#include "rube/b2dJson.h"

namespace {

// findJoints reads exactly kReleasedRiderJointCount entries, so the names and the constant must
// change together; a shorter list would leave null names at its end.
const char* const kReleasedRiderJointNames[MotoX::kReleasedRiderJointCount] = {
    "frontlegtocrankpivot", "frontfootaligner", "backfootaligner", "backlegtocrankpivot",
    "fronthiprestraint", "shouldertowristrestraint", "crouchrestraint", "nutcrackerrestraint",
    "rearhiprestraint", "frontwristpivot", "shoulderfriction", "standpowerleft",
    "standpowerright", "leanpowertop", "leanpowerbottom"};
// Includes "rearDrivejoint", the joint that motorJoint also points to, so destroying this group
// takes the motor away too.
const char* const kRearWheelJointNames[MotoX::kRearWheelJointCount] = {
    "joint0", "rearaxle-intermediate", "rearDrivejoint", "rearshockrestraint1",
    "rearshockrestraint2"};
const char* const kFrontWheelJointNames[MotoX::kFrontWheelJointCount] = {
    "frontwheelJoint", "frontbearing", "frontshockrestraint1", "frontshockrestraint2"};

constexpr float kEngineGain = 0.3f;
constexpr int kSmokeAtStart = 70;
constexpr int kSmokeZ = 10;

// Made once: the throttle toggles often, and a name built per play allocates.
const std::string kIdleSound = MotoX::kIdleSoundFile;
const std::string kBoostSound = MotoX::kBoostSoundFile;
const std::string kSqueakSound = MotoX::kSqueakSoundFile;
const std::string kCrashSound = MotoX::kCrashSoundFile;

// Checks the type before the cast: a scene joint of another kind under the expected name gives
// null instead of a bad pointer.
b2WheelJoint* asWheel(b2Joint* joint) {
    return joint && joint->GetType() == e_wheelJoint ? static_cast<b2WheelJoint*>(joint) : nullptr;
}

}  // namespace

MotoX::MotoX(const std::string& sceneFile, const std::string& colour)
    : BikeBase(sceneFile), colourName(colour) {}

// The result is autoreleased, so a caller that wants to keep the bike must retain it or add it to
// a parent. Until autorelease is reached a failed bike is deleted directly.
MotoX* MotoX::create(b2World* world, const std::string& sceneFile, const std::string& colour) {
    if (!world) {
        eng::log("MotoX: no world to ride in");
        return nullptr;
    }
    auto* bike = new MotoX(sceneFile, colour);
    if (!bike->init() || !bike->initWithWorld(world)) {
        delete bike;
        return nullptr;
    }
    bike->autorelease();
    return bike;
}

MotoX* MotoX::createOrange(b2World* world) {
    return create(world, kSceneFile, kOrange);
}

// An empty `from` would match at every position, hence the early return. Stepping past the
// inserted text keeps a `to` that contains `from` from being matched again: "a" to "aa" turns
// "aba" into "aabaa" and ends.
void MotoX::replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// The engine sounds loop, so they would play on after the bike is gone unless stopped here.
MotoX::~MotoX() {
    stopSound(idleSound);
    stopSound(boostSound);
    smoke = nullptr;
    tailpipe = nullptr;
    motorJoint = nullptr;
}

bool MotoX::initWithWorld(b2World* world) {
    b2dJson json;
    // A copy, because the recolouring edits it and the shared scene text must stay orange for the
    // next bike.
    std::string text = MotoXScene::text();
    replaceAll(text, kOrange, colourName);
    loadRUBEContents(world, text, &json);
    return true;
}

void MotoX::afterLoadProcessing(b2dJson* json) {
    BikeBase::afterLoadProcessing(json);

    if (b2Body* scaffold = findBody(json, "deleteMeBody")) {
        // The pointer leaves `bodies` and the tag is detached before DestroyBody frees the body;
        // afterwards both would refer to freed memory.
        bodies.erase(std::remove(bodies.begin(), bodies.end(), scaffold), bodies.end());
        BodyTag::detach(scaffold);
        scaffold->GetWorld()->DestroyBody(scaffold);
    }
    if (b2Body* torso = findBody(json, "mainBody")) body = torso;
    leanBody = findBody(json, "frame");
    motorJoint = asWheel(findJoint(json, "rearDrivejoint"));
    frontDriveJoint = asWheel(findJoint(json, "frontwheelJoint"));
    crashSensor = json ? json->getFixtureByName("crashsensor") : nullptr;
    if (!motorJoint || !leanBody || !crashSensor)
        eng::log("MotoX: the scene lacks its motor joint, frame or crash sensor");
    // The scene's front motor values are remembered, then zeroed, so that even an enabled front
    // motor applies no torque.
    if (frontDriveJoint) {
        frontDriveTorque = frontDriveJoint->GetMaxMotorTorque();
        frontDriveSpeed = frontDriveJoint->GetMotorSpeed();
        frontDriveJoint->SetMaxMotorTorque(0.0f);
        frontDriveJoint->SetMotorSpeed(0.0f);
    }
    tailpipe = findBody(json, "tailpipe");

    smoke = eng::ParticleSmoke::createWithTotalParticles(kSmokeAtStart);
    if (smoke) {
        // Room for the most puffs now: the throttle grows the count mid-race.
        smoke->setTotalParticles(std::max(kSmokeWhileDriving, kSmokeOtherwise));
        smoke->setTotalParticles(kSmokeAtStart);
        smoke->setTexture(kSmokePicture);
        smoke->setAngle(180.0f);
        smoke->setAngleVar(10.0f);
        smoke->setStartSize(10.0f);
        smoke->setStartSizeVar(5.0f);
        addChild(smoke, kSmokeZ);
    }

    // The three groups can name joints that are also held in other fields. They only borrow the
    // joints, which belong to the world.
    findJoints(json, kReleasedRiderJointNames, kReleasedRiderJointCount, releasedRiderJoints);
    findJoints(json, kRearWheelJointNames, kRearWheelJointCount, rearWheelJoints);
    findJoints(json, kFrontWheelJointNames, kFrontWheelJointCount, frontWheelJoints);
    squeakSound = idleSound = boostSound = -1;
}

// ---- sounds --------------------------------------------------------------------

long long MotoX::playSound(const std::string& file, bool loop, float gain) const {
    // -1 also stands for "nothing playing", so with effects off the start methods simply try again
    // on their next call.
    if (!CommonSettings::getInstance()->isFxOn()) return -1;
    return static_cast<long long>(
        eng::AudioEngine::getInstance()->playEffect(file, loop, 1.0f, 0.0f, gain));
}

// Takes the id by reference and resets it to -1, which makes a second stop harmless and lets the
// same sound start again.
void MotoX::stopSound(long long& id) {
    if (id == -1) return;
    if (id > 0) eng::AudioEngine::getInstance()->stopEffect(static_cast<unsigned>(id));
    id = -1;
}

// The -1 check keeps repeated calls from stacking a second loop on the first. Without user input
// the engine stays silent.
void MotoX::startIdle() {
    if (handleUserInput && idleSound == -1) idleSound = playSound(kIdleSound, true, kEngineGain);
}

void MotoX::startBoost() {
    if (handleUserInput && boostSound == -1)
        boostSound = playSound(kBoostSound, true, kEngineGain);
}

void MotoX::setSmokeTotal(int total) {
    if (smoke && smoke->getTotalParticles() != total) smoke->setTotalParticles(total);
}

// ---- motor -----------------------------------------------------------------------

void MotoX::updateMotorSpeed(bool accelerate, bool brake) {
    rearDriveTorque = kDriveTorque;
    rearDriveSpeed = kDriveSpeed;
    // Throttle wins when both are pressed, since the brake is looked at only in the else branch.
    if (accelerate) {
        // With assist on, the target is 85 * 0.8 = 68 rad/s, about 34 m/s on the 0.498 m tyre; the
        // torque is the same either way.
        if (motorJoint) {
            motorJoint->EnableMotor(true);
            motorJoint->SetMaxMotorTorque(kDriveTorque);
            // Negative turns the rear wheel forward.
            motorJoint->SetMotorSpeed(-kDriveSpeed * (assist ? kAssistTopSpeedShare : 1.0f));
        }
        driveState = kDriving;
        setSmokeTotal(kSmokeWhileDriving);
        stopSound(idleSound);
        startBoost();
        stopSound(squeakSound);
    } else if (brake) {
        setSmokeTotal(kSmokeOtherwise);
        stopSound(boostSound);
        startIdle();
        // A motor with target speed 0 acts as the brake: it resists the wheel's spin with up to
        // kBrakeTorque.
        if (motorJoint) {
            motorJoint->EnableMotor(true);
            motorJoint->SetMaxMotorTorque(kBrakeTorque);
            motorJoint->SetMotorSpeed(0.0f);
        }
        driveState = kBraking;
        // The squeak is not looped, and its id stays set until throttle or coasting clears it, so
        // it sounds once per spell of braking. It needs a wheel on the ground and a skid on dirt.
        if (squeakSound == -1 && !isAirTime() && brakingOnDirt)
            squeakSound = playSound(kSqueakSound, false, kEngineGain);
    } else {
        stopSound(squeakSound);
        setSmokeTotal(kSmokeOtherwise);
        stopSound(boostSound);
        startIdle();
        // Switching the motor off, rather than setting its speed to 0, lets the wheel roll freely;
        // speed 0 with torque left would brake it.
        if (motorJoint) motorJoint->EnableMotor(false);
        if (frontDriveJoint) frontDriveJoint->EnableMotor(false);
        driveState = kCoasting;
    }
}

// ---- rider release ------------------------------------------------------------------

void MotoX::forgetJoint(b2Joint* joint) {
    // Runs for a joint that is being destroyed. A field missed here would dangle, so a new field
    // that holds a joint needs a line here as well.
    BikeBase::forgetJoint(joint);
    if (motorJoint == joint) motorJoint = nullptr;
    for (b2Joint*& j : releasedRiderJoints)
        if (j == joint) j = nullptr;
    for (b2Joint*& j : rearWheelJoints)
        if (j == joint) j = nullptr;
    for (b2Joint*& j : frontWheelJoints)
        if (j == joint) j = nullptr;
}

// Afterwards motorJoint is null, because the rear wheel's group holds the same joint;
// updateMotorSpeed then still changes sounds, smoke and state but drives nothing.
void MotoX::decoupleRiderFromBike() {
    for (b2Joint*& joint : releasedRiderJoints) destroyJoint(joint);
    destroyCrashSensor();
    // The rear wheel comes off as well.
    for (b2Joint*& joint : rearWheelJoints) destroyJoint(joint);
    playSound(kCrashSound, false, 1.0f);
}

// ---- drawing, pause ---------------------------------------------------------------

void MotoX::visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld) {
    // The smoke is moved to the tailpipe before the base class draws, so it is placed from the
    // body's current position in points, not metres.
    if (smoke && tailpipe) {
        const b2Vec2 p = tailpipe->GetPosition();
        smoke->setPosition(p.x * world_units::kPointsPerMetre, p.y * world_units::kPointsPerMetre);
    }
    BikeBase::visit(renderer, parentToWorld);
}

void MotoX::pause() {
    // Stopping also clears the ids, without which startIdle in resume would take the old loop for
    // a playing one.
    stopSound(idleSound);
    stopSound(boostSound);
    if (smoke) smoke->pause();
    BikeBase::pause();
}

void MotoX::resume() {
    // Only the idle loop returns here; if the throttle is still held, the next updateMotorSpeed
    // swaps it for the boost loop.
    startIdle();
    if (smoke) smoke->resume();
    BikeBase::resume();
}
