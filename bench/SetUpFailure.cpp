/*
 * Counts set-up failures in one file-local total that outlives each benchmark's own State.
 */
#include "SetUpFailure.h"

namespace sky::bench {
namespace {
int failures = 0;
} // namespace

void FailSetUp(benchmark::State& state, const std::string& why) {
    ++failures;
    state.SkipWithError(why.c_str());
}

int SetUpFailures() {
    return failures;
}

} // namespace sky::bench
