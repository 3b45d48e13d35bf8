/*
 * Chains one 32-bit hash through everything that shapes a ride. `of` starts from `kStart`, mixes
 * in the physics constants as text, then the ride's scene, then each section's file name and
 * contents in level order. Every step continues from the last result, so changing the order of the
 * steps or sections gives another fingerprint.
 */
#include "game/replay/RunVersion.h"

#include <cstdio>

#include "engine/files/FileUtils.h"
#include "game/data/LevelDef.h"
#include "game/riders/BikeBase.h"
#include "game/riders/Bicycle.h"
#include "game/riders/MotoX.h"
#include "game/riders/MotoXScene.h"
#include "game/riders/RiderControls.h"
#include "game/world/WorldUnits.h"

// Mixing keeps no boundaries: "ab" in one call gives the same hash as "a" and then "b", and zero
// bytes leave it unchanged. The product wraps modulo 2^32.
uint32_t RunVersion::mix(uint32_t hash, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 16777619u;
    }
    return hash;
}

uint32_t RunVersion::of(const LevelDef& level) {
    char physics[512];
    // Nine significant digits tell any two floats apart, so even the smallest change to a constant
    // changes the text.
    std::snprintf(physics, sizeof physics,
                  "step=%.9g it=%d/%d lean=%.9g/%.9g/%.9g brake=%.9g drive=%.9g/%.9g/%.9g "
                  "assist=%.9g/%.9g/%.9g/%d/%.9g/%.9g leanstep=%.9g",
                  1.0 / 60.0, world_units::kVelocityIterations, world_units::kPositionIterations,
                  double(BikeBase::kMaxLeanTorque), double(BikeBase::kTiltDeadZone), double(BikeBase::kLeanGain),
                  double(BikeBase::kBrakeTorque), double(MotoX::kDriveTorque), double(MotoX::kDriveSpeed),
                  double(BikeBase::kAssistTopSpeedShare), double(BikeBase::kAssistAngleGain),
                  double(BikeBase::kAssistSpinGain), double(BikeBase::kAssistMaxTorque),
                  BikeBase::kAssistLandingFrames, double(BikeBase::kAssistMaxAim),
                  double(BikeBase::kAssistGroundLimit), double(RiderControls::kLeanStep));
    uint32_t hash = mix(kStart, std::string(physics));
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // The ride's own scene: the bicycle is read from a file, every motorbike from the built-in text.
    if (level.heroId == Bicycle::kRideId)
        hash = mix(hash, files->getStringFromFile(Bicycle::kRed));
    else
        hash = mix(hash, MotoXScene::text());
    for (const auto& section : level.sections) {
        if (!section) continue;
        hash = mix(hash, section->jsonfile);
        // Marks where the name ends and the contents begin.
        hash = mix(hash, "\n", 1);
        hash = mix(hash, files->getStringFromFile(section->jsonfile));
    }
    return hash;
}
