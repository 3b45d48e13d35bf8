#include "game/riders/Bicycle.h"

#include "engine/base/Log.h"

Bicycle* Bicycle::create(b2World* world, const std::string& sceneFile) {
    if (!world) {
        eng::log("Bicycle: no world to ride in");
        return nullptr;
    }
    auto* bike = new Bicycle(sceneFile);
    if (!bike->init() || !bike->initWithWorld(world)) {
        delete bike;
        return nullptr;
    }
    bike->autorelease();
    return bike;
}

void Bicycle::updateMotorSpeed(bool accelerate, bool brake) {
    if (crankJoint) crankJoint->EnableMotor(false);
    if (accelerate) {
        setMotor(rearDriveJoint, true, rearDriveTorque, -rearDriveSpeed);
        if (crankJoint) crankJoint->EnableMotor(true);
        setMotor(frontDriveJoint, true, frontDriveTorque, -frontDriveSpeed);
        driveState = kDriving;
    } else if (brake) {
        setMotor(rearDriveJoint, true, kBrakeTorque, 0.0f);
        driveState = kBraking;
    } else {
        enableMotor(rearDriveJoint, false);
        enableMotor(frontDriveJoint, false);
        driveState = kCoasting;
    }
}
