// SessionRecorder: writes a session as it is played (SessionRecord.h has the format): the header
// when it opens, then a line for every input event, typed edit and screen change, and the end line when the
// session stops. Lines go out at the end of each frame that wrote any, so a session that crashes
// still leaves every frame before the crash. Writing an input or screen line allocates nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/backend/SessionRecord.h"

namespace sky::platform {

class World;

// The screen `world`'s game sees now, as a session file keeps it.
[[nodiscard]] ScreenSize ScreenOf(World& world);

// The header of a session about to be recorded on `world`: the scene (a content path under
// `contentRoot`) and its file's fingerprint, the seed, the screen, the graphics memory and the
// stored settings it starts from.
[[nodiscard]] SessionHeader HeaderOf(World& world, const std::filesystem::path& contentRoot,
                                     const std::string& scene, std::uint64_t seed);

class SessionRecorder {
public:
    // Null, with the reason in `error`, when the file cannot be written.
    [[nodiscard]] static std::unique_ptr<SessionRecorder>
    Open(const std::filesystem::path& file, const SessionHeader& header, std::string& error);

    void Input(std::int64_t frame, const InputEvent& event);
    void Text(std::int64_t frame, const TextEdit& edit);
    // Writes a line only when the size differs from the last one written (or the header's).
    void Screen(std::int64_t frame, ScreenChangeAt at, const ScreenSize& size);
    // Out with the frame's lines, if it wrote any.
    void EndFrame();
    // The end line: the session ran `frames` frames, or up to the frame a line before named
    // (typing handed over just before the window closed belongs to the frame that would have
    // come next). Nothing is written after it.
    void End(std::int64_t frames);
    // A write failed (a full disk): the file misses lines from then on.
    [[nodiscard]] bool Failed() const { return out_.fail(); }

private:
    explicit SessionRecorder(const std::filesystem::path& file);
    void WriteLine(std::int64_t frame, const char* text, int length);

    std::ofstream out_;
    ScreenSize lastScreen_;
    std::int64_t lastFrame_ = 0;
    bool pending_ = false;
    bool ended_ = false;
};

} // namespace sky::platform
