/*
 * Turns a BikeBase into a pedalled bike with eight more rider joints. After create has loaded the
 * scene, each update hands the accelerate and brake flags to updateMotorSpeed, which sets the
 * joint motors and driveState; isBraking and isPedaling read that state. A crash leads to
 * decoupleRiderFromBike, which frees the extra joints after the base's own, with forgetJoint
 * clearing the pointers to each first.
 */
#include "game/riders/Bicycle.h"

#include "engine/base/Log.h"

namespace {

const char* const kOtherRiderJointNames[Bicycle::kOtherRiderJointCount] = {
    "frontfootaligner", "backfootaligner", "fronthiprestraint", "shouldertowristrestraint",
    "crouchrestraint",  "nutcrackerrestraint", "rearhiprestraint", "shoulderfriction"};

}  // namespace

Bicycle* Bicycle::create(b2World* world, const std::string& sceneFile) {
    if (!world) {
        eng::log("Bicycle: no world to ride in");
        return nullptr;
    }
    auto* bike = new Bicycle(sceneFile);
    // Both steps run before autorelease, so a failed bike can be deleted directly with no release
    // pending.
    if (!bike->init() || !bike->initWithWorld(world)) {
        delete bike;
        return nullptr;
    }
    bike->autorelease();
    return bike;
}

void Bicycle::afterLoadProcessing(b2dJson* json) {
    BikeBase::afterLoadProcessing(json);
    findJoints(json, kOtherRiderJointNames, kOtherRiderJointCount, otherRiderJoints);
    if (!crashSensor) eng::log("Bicycle %s: no crash sensor, the rider cannot fall", filename.c_str());
}

// Accelerate wins when both flags are set. The scene's speeds are negated, so a stored 20 drives
// at -20; assist scales the speed but leaves the torque whole.
void Bicycle::updateMotorSpeed(bool accelerate, bool brake) {
    if (crankJoint) crankJoint->EnableMotor(false);
    if (accelerate) {
        const float share = assist ? kAssistTopSpeedShare : 1.0f;
        setMotor(rearDriveJoint, true, rearDriveTorque, -rearDriveSpeed * share);
        if (crankJoint) crankJoint->EnableMotor(true);
        setMotor(frontDriveJoint, true, frontDriveTorque, -frontDriveSpeed * share);
        driveState = kDriving;
    } else if (brake) {
        // A target speed of zero makes the motor resist turning either way, with up to
        // kBrakeTorque.
        setMotor(rearDriveJoint, true, kBrakeTorque, 0.0f);
        driveState = kBraking;
    } else {
        enableMotor(rearDriveJoint, false);
        enableMotor(frontDriveJoint, false);
        driveState = kCoasting;
    }
}

void Bicycle::forgetJoint(b2Joint* joint) {
    BikeBase::forgetJoint(joint);
    for (b2Joint*& j : otherRiderJoints)
        if (j == joint) j = nullptr;
}

void Bicycle::decoupleRiderFromBike() {
    BikeBase::decoupleRiderFromBike();
    for (b2Joint*& joint : otherRiderJoints) destroyJoint(joint);
}
