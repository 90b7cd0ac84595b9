// A benchmark whose set-up fails (its scene does not load, say) must not pass as a run: it
// reports the error, and the benchmark binary exits with a non-zero status at the end. A missing
// capability of the machine (no GL context) is a skip, not a failure, and stays SkipWithError.
#pragma once

#include <string>

#include <benchmark/benchmark.h>

namespace sky::bench {

// Ends this benchmark with `why` and makes the whole run fail.
void FailSetUp(benchmark::State& state, const std::string& why);

// How many benchmarks failed to set up so far.
[[nodiscard]] int SetUpFailures();

} // namespace sky::bench
