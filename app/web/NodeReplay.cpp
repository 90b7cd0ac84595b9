// The headless replay compiled to WebAssembly and run by node, with the machine's files:
//   node build/web/skythrow-replay.js SESSION CONTENT_ROOT
// It prints what `skythrow --replay SESSION --headless --profile` prints, so the page's module
// can be held against the native build on the same frames without a browser around it: what
// the page adds beyond that is the browser's, not the module's.
#include <iostream>

#include "runner/GameTypes.h"
#include "runner/ReplayRun.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: node skythrow-replay.js SESSION CONTENT_ROOT\n";
        return 2;
    }
    sky::runner::RegisterGameTypes();
    const sky::runner::ReplayRunOptions options{argv[2], "scenes/Loading.json", argv[1], {}, true};
    return sky::runner::RunReplay(options, std::cout, std::cerr);
}
