#pragma once
#include <string>

#include <box2d/box2d.h>

#include "game/riders/BikeBase.h"

// The pedal bike: a BikeBase loaded from its own scene file. Lighter than the
// motorbike and without an engine: the rider's pedalling drives the rear
// wheel (and turns the crank), with less push and a lower top speed.
class Bicycle : public BikeBase {
public:
    static constexpr const char* kRideId = "bicycle";
    // Scene files of the bicycles.
    static constexpr const char* kRed = "templates/bikes/bike_red.json";
    static constexpr const char* kBlackWhite = "templates/bikes/bike_blackwhite.json";
    static constexpr const char* kBlue = "templates/bikes/bike_blue.json";
    static constexpr const char* kGreen = "templates/bikes/bike_green.json";
    static constexpr const char* kPurple = "templates/bikes/bike_purple.json";
    // The rider's ties to the bike besides the seven every bike lets go of.
    static constexpr int kOtherRiderJointCount = 8;

    // Loads the file into the world; a missing file gives an empty bike
    // (logged), never null unless the node itself cannot be made.
    static Bicycle* create(b2World* world, const std::string& sceneFile);

    void afterLoadProcessing(b2dJson* json) override;
    using BikeBase::afterLoadProcessing;
    void updateMotorSpeed(bool accelerate, bool brake) override;
    bool isBraking() const override { return driveState == kBraking; }
    bool isPedaling() const override { return driveState == kDriving; }
    // Every tie of the rider to the bike goes, not only the seven: a rider
    // still roped to the frame would be dragged along.
    void decoupleRiderFromBike() override;

protected:
    explicit Bicycle(const std::string& sceneFile) : BikeBase(sceneFile) {}
    void forgetJoint(b2Joint* joint) override;

    b2Joint* otherRiderJoints[kOtherRiderJointCount] = {};
};
