// Scene text through the reader, world creation and a few physics steps: no
// crash, no Box2D assertion, no hang, and a world that stays finite or is
// caught by the sanity check the race uses.
#include <box2d/box2d.h>
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "fuzz/FuzzCheck.h"
#include "game/world/PhysicsSanity.h"
#include "rube/RubeScenePlan.h"
#include "rube/b2dJson.h"

namespace {
constexpr int kSteps = 4;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    // Parsed once, read into a plan and built from it, as the race builds
    // its sections.
    Json::Value root;
    if (!b2dJson::parseScene(text, root, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    RubeScenePlan plan;
    plan.read(root);
    b2dJson json;
    std::unique_ptr<b2World> world(json.readFromPlan(plan, error));
    if (!world) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(json.getSkippedSummary().size() <= 6);
    // The same plan again into the same world, as sections of one file are.
    b2dJson second;
    second.readFromPlan(plan, error, world.get());
    // A few steps reach every kind of contact and joint the scene made and
    // the check the race runs after each step; more only repeat them.
    for (int i = 0; i < kSteps; ++i) {
        world->Step(1.0f / 60.0f, 8, 3);
        if (PhysicsSanity::firstNonFiniteBody(*world)) break;  // the race stops here
    }
    // The writer's tree of whatever world the reader built.
    json.b2j(world.get());
    return 0;
}
