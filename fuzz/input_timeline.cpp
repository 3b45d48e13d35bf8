// Input timelines: a line either parses or is refused with a short message
// naming it; accepted events are in frame order and inside their ranges.
#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/InputScript.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputScript script;
    if (!script.parse(text, "fuzz")) {
        FUZZ_CHECK(script.events().empty());
        FUZZ_CHECK(script.error().rfind("fuzz:", 0) == 0);
        FUZZ_CHECK(script.error().size() < 1000);
        return 0;
    }
    int64_t last = 0;
    for (const ScriptEvent& e : script.events()) {
        FUZZ_CHECK(e.frame >= last);
        last = e.frame;
        FUZZ_CHECK(e.tilt >= -InputScript::kMaxTilt && e.tilt <= InputScript::kMaxTilt);
    }
    return 0;
}
