/*
 * Makes the autoreleased message for a section entry; a receiver that keeps it for later must
 * retain it.
 */
#include "game/world/EnterTerrainSectionData.h"

EnterTerrainSectionData* EnterTerrainSectionData::create(int sectionIndex,
                                                         const eng::Vec2& position) {
    auto* data = new EnterTerrainSectionData();
    data->sectionIndex = sectionIndex;
    data->position = position;
    data->autorelease();
    return data;
}
