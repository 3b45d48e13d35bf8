#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

// Sent with "entered new terrain section" when the bike meets a section's
// entry sensor.
class EnterTerrainSectionData : public eng::Ref {
public:
    // The notification it travels with.
    static constexpr const char* kNotificationName = "entered new terrain section";

    // Autoreleased.
    static EnterTerrainSectionData* create(int sectionIndex, const eng::Vec2& position);

    std::string name;       // nothing fills it
    int sectionIndex = 0;   // index of the section entered
    eng::Vec2 position;     // the sensor body's position, points

protected:
    EnterTerrainSectionData() = default;
};
