// Scene text through the reader, world creation and a second of physics: no
// crash, no Box2D assertion, no hang, and a world that stays finite or is
// caught by the sanity check the race uses.
#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "fuzz/FuzzCheck.h"
#include "game/world/PhysicsSanity.h"
#include "rube/b2dJson.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    b2dJson json;
    std::string error;
    std::unique_ptr<b2World> world(json.readFromString(text, error));
    if (!world) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(json.getSkippedSummary().size() <= 6);
    // A second load into the same world, as the race adds sections.
    b2dJson second;
    second.readFromString(text, error, world.get());
    for (int i = 0; i < 60; ++i) {
        world->Step(1.0f / 60.0f, 8, 3);
        if (PhysicsSanity::firstNonFiniteBody(*world)) break;  // the race stops here
    }
    json.writeToString(world.get());
    return 0;
}
