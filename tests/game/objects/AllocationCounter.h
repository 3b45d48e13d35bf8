#pragma once
#include <cstdint>

namespace objectstest {
// Global operator new calls in this test binary so far.
std::uint64_t allocationCount();
}  // namespace objectstest
