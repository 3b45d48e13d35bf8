#pragma once
#include <string>

#include "engine/particles/ParticleConfig.h"

namespace eng {

// Reads Particle Designer style plist dictionaries. Every key is optional; a
// missing, mistyped or non-finite value keeps the default (logged with the
// key), maxParticles is clamped to the engine's range and embedded texture
// data is ignored: only textureFileName is used.
class ParticlePlistReader {
public:
    // Through FileUtils. False (logged) when the file cannot be read or is not
    // a plist dictionary; `out` then holds the defaults.
    static bool readFile(const std::string& name, ParticleConfig& out);
    // Same, but each file is read and parsed (and its faults logged) once:
    // effects made on every pickup do not go back to the disk.
    static bool readFileCached(const std::string& name, ParticleConfig& out);
    static void clearCache();
    // `source` names the text in log lines.
    static bool readString(const std::string& xml, ParticleConfig& out,
                           const std::string& source = "plist");
};

}  // namespace eng
