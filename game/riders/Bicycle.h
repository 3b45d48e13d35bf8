#pragma once
#include <string>

#include <box2d/box2d.h>

#include "game/riders/BikeBase.h"

// The pedal bike: a BikeBase loaded from its own scene file, whose drive also
// turns the pedal crank and the front drive joint. No screen offers it yet.
class Bicycle : public BikeBase {
public:
    // Scene files of the five bicycles.
    static constexpr const char* kBlackWhite = "templates/bikes/bike_blackwhite.json";
    static constexpr const char* kBlue = "templates/bikes/bike_blue.json";
    static constexpr const char* kGreen = "templates/bikes/bike_green.json";
    static constexpr const char* kPurple = "templates/bikes/bike_purple.json";
    static constexpr const char* kRed = "templates/bikes/bike_red.json";

    // Loads the file into the world; a missing file gives an empty bike
    // (logged), never null unless the node itself cannot be made.
    static Bicycle* create(b2World* world, const std::string& sceneFile);

    void updateMotorSpeed(bool accelerate, bool brake) override;

protected:
    explicit Bicycle(const std::string& sceneFile) : BikeBase(sceneFile) {}
};
