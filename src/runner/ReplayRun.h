// ReplayRun: `skythrow --replay FILE --headless`, a recorded session played again with no
// window, frame for frame: the world is set up as the window set it up (its seed, the stored
// settings the session started from, in memory, the screen sizes it had, the pointer's button
// clicks), the recorded input is its only input, and it runs the frames the session ran. With a
// trace, it writes the same lines the session's own trace holds. Depends on the session record,
// the headless backends, the content library and the event trace.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace sky::platform {
struct SessionRecord;
}

namespace sky::runner {

struct ReplayRunOptions {
    // The content folder, and the scene as a content path: the session must have been recorded
    // on this scene, as its file is now.
    std::filesystem::path contentRoot;
    std::string scene;
    std::filesystem::path sessionFile;
    // Every event of the replay written here, one JSON object a line; empty writes none.
    std::filesystem::path traceFile;
    // After the replayed line, the mean microseconds per frame of each phase of the world's step
    // over the session's frames (as --headless --profile writes them).
    bool profile = false;
};

// Reads the session file for `options`' scene: false, with one line on `err` naming the file
// and the line, when it is refused.
[[nodiscard]] bool LoadSession(const ReplayRunOptions& options, platform::SessionRecord& record,
                               std::ostream& err);

// Plays the session, then writes one line to `out` (and the profile when asked):
//   replayed <frames> frames of <file>, <events> input events, <seconds> s simulated
// 0 when it played; 1 when the file was refused, the scene did not load or the trace could not
// be written.
[[nodiscard]] int RunReplay(const ReplayRunOptions& options, std::ostream& out, std::ostream& err);

} // namespace sky::runner
