#pragma once
#include <string>

#include "PictureCheck.h"
#include "ProblemLog.h"

// Particle definitions in the Particle Designer plist form: the XML parses,
// every number is a finite number, the counts and lifetimes make a system
// that shows something, and the texture it names is a good picture.
class ParticleCheck {
public:
    // More than any effect of ours needs; the engine clamps above it.
    static constexpr double kMaxParticles = 10000.0;

    ParticleCheck(ProblemLog& log, PictureCheck& pictures) : _log(log), _pictures(pictures) {}

    // `name` relative to `root`.
    void check(const std::string& root, const std::string& name);

private:
    ProblemLog& _log;
    PictureCheck& _pictures;
};
