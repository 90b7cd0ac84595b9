// Google Benchmark's usual main, except that a benchmark that could not set itself up makes the
// run fail.
#include <benchmark/benchmark.h>

#include "SetUpFailure.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return sky::bench::SetUpFailures() > 0 ? 1 : 0;
}
