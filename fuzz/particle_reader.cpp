// Particle plists: every value read ends finite and inside the engine's
// ranges, whatever the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticlePlistReader.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // An empty sink drops log lines, which would otherwise repeat on each run.
    eng::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    eng::ParticleConfig config;
    // The outcome isn't looked at: the checks below apply to malformed text too, so config must
    // hold sound values even then.
    eng::ParticlePlistReader::readString(xml, config, "fuzz");
    FUZZ_CHECK(config.totalParticles >= eng::ParticleConfig::kMinTotalParticles &&
               config.totalParticles <= eng::ParticleConfig::kMaxTotalParticles);
    // Only the floats listed here are checked, so a new config field needs adding. NaN and both
    // infinities fail; a huge finite value such as 1e30 passes.
    const float numbers[] = {config.duration, config.emissionRate, config.life, config.lifeVar,
                             config.angle, config.startSize, config.endSize, config.speed,
                             config.gravity.x, config.gravity.y, config.startRadius,
                             config.endRadius, config.rotatePerSecond, config.aspectRatio};
    for (float v : numbers) FUZZ_CHECK(std::isfinite(v));
    return 0;
}
