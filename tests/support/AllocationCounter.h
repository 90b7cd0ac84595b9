// Counts the program's heap allocations. Linking this in replaces the global operator new and
// delete (every form) with malloc-backed versions that bump one counter, so a test or benchmark
// can read the counter before and after the code it watches and see whether that code touched
// the heap. The counter is never reset; callers take differences.
#pragma once

#include <cstdint>

namespace sky::testing {

// How many times any global operator new has succeeded since the program started.
[[nodiscard]] std::uint64_t AllocationsSoFar();

// Allocations made between construction and the call to Count().
class AllocationScope {
public:
    AllocationScope() : start_(AllocationsSoFar()) {}
    [[nodiscard]] std::uint64_t Count() const { return AllocationsSoFar() - start_; }

private:
    std::uint64_t start_;
};

} // namespace sky::testing
