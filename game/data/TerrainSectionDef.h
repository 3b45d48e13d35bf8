#pragma once
#include <string>

class ParallaxsDef;

// One section of a level: the scene file to load and how its ground and
// background look.
class TerrainSectionDef {
public:
    std::string imgfile;                // ground band texture
    std::string jsonfile;               // scene file: ground chains and objects
    std::string extraText;              // nothing fills it yet; kept for the record layout
    ParallaxsDef* parallax = nullptr;   // not owned (the catalogue's); may be null
    bool extraFlag = false;             // nothing sets it yet
    int weather = 0;                    // 0 none, 1 rain, 2 snow
    bool clouds = true;                 // the section's own clouds show (none under a night sky)
};
