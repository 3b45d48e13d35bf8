/*
 * Hands out a level's sections as borrowed pointers, in driving order.
 */
#include "game/data/LevelDef.h"

std::vector<TerrainSectionDef*> LevelDef::sectionPointers() const {
    std::vector<TerrainSectionDef*> out;
    out.reserve(sections.size());
    for (const auto& s : sections) out.push_back(s.get());
    return out;
}
