#pragma once
// Linking this in replaces the global operator new / delete of the test
// program with ones that count every allocation.
#include <cstdint>

namespace testsupport {

// Allocations made since the counter was made.
class AllocationCounter {
public:
    AllocationCounter();
    long count() const;
    // Every allocation of this program so far.
    static std::uint64_t total();

private:
    std::uint64_t _start;
};

}  // namespace testsupport
