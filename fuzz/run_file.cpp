// Kept runs: decoding never crashes, and a run it accepts encodes back to the
// same bytes, plays back exactly its frames and poses its ghost anywhere.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "game/replay/BestRun.h"
#include "game/replay/RunInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    BestRun run;
    std::string error;
    if (!BestRun::decode(bytes, run, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(run.encode() == bytes);
    RunInputReader reader(run.input.data(), run.input.size());
    RiderControls c;
    uint32_t frames = 0;
    while (reader.next(c)) {
        ++frames;
        FUZZ_CHECK(!c.hasLean() || (c.lean >= -RiderControls::kMaxLean && c.lean <= RiderControls::kMaxLean));
    }
    FUZZ_CHECK(!reader.failed() && frames == run.frames);
    std::vector<PoseTrack::Part> parts(static_cast<std::size_t>(run.poses.partCount()));
    const float last = float(run.poses.sampleCount() * PoseTrack::kFramesPerSample);
    for (float f : {-5.f, 0.f, 1.5f, last * 0.5f, last, last + 100.f, NAN}) {
        float x = 0.f, y = 0.f;
        if (run.poses.poseAt(f, x, y, parts.data())) FUZZ_CHECK(std::isfinite(x) && std::isfinite(y));
    }
    return 0;
}
