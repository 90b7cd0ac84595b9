// SessionRecord: a played session as a file keeps it, enough to play it again frame for frame:
// the scene (its content path and a fingerprint of its bytes), the world's seed, the stored
// settings it started from, the screen, and every input event, typed edit and screen change with
// its frame.
// Game time is one fixed step per frame, so nothing about real time needs keeping. The file is
// JSON lines (format version 1):
//   {"skythrow": "session", "version": 1, "scene": "...", "sceneFingerprint": "...", "seed": 1,
//    "screen": {"width": 720, "height": 1280, "mode": "Windowed"}, "graphicsMemory": 0,
//    "settings": {"MaxPassedLevel": 2}}
//   {"frame": 5, "input": "ButtonDown", "button": 0}
//   {"frame": 5, "screen": "drawn", "width": 540, "height": 960, "mode": "Windowed"}
//   {"frame": 7, "text": "Typed", "characters": "Ada"}   (also "Backspace" and "EndEdit")
//   {"frame": 900, "end": true}
// Depends on the input events, the screen, the settings values and nlohmann-json.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/TextEdit.h"
#include "platform/input/InputEvent.h"
#include "platform/render/Screen.h"
#include "platform/settings/SettingsStore.h"

namespace sky::platform {

inline constexpr int SESSION_FORMAT_VERSION = 1;

// When in its frame a screen size took effect: before the frame's step (the window was resized
// between frames) or while it drew (the backend honoured a resolution request).
enum class ScreenChangeAt { BeforeStep, Drawn };

struct ScreenSize {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    FullScreenMode mode = FullScreenMode::FullScreenWindow;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

struct SessionHeader {
    // The scene as a content path, and SceneFingerprint of its file.
    std::string scene;
    std::string sceneFingerprint;
    std::uint64_t seed = 0;
    // The screen before the scene loaded.
    ScreenSize screen;
    // What the graphics driver reported, in megabytes (0: nothing).
    int graphicsMemory = 0;
    SettingValues settings;
};

struct RecordedInput {
    std::int64_t frame = 0;
    InputEvent event;
};

// A typed edit reached the field before the frame's step.
struct RecordedTextEdit {
    std::int64_t frame = 0;
    TextEdit edit;
};

struct RecordedScreen {
    std::int64_t frame = 0;
    ScreenChangeAt at = ScreenChangeAt::BeforeStep;
    ScreenSize size;
};

struct SessionRecord {
    SessionHeader header;
    // In the order they happened; frames never go down.
    std::vector<RecordedInput> inputs;
    std::vector<RecordedTextEdit> textEdits;
    std::vector<RecordedScreen> screens;
    // Frames the session ran; without an end line (the recording was cut short), the last
    // frame that any line names.
    std::int64_t frames = 0;
    bool ended = false;
};

// A fingerprint of a scene file's bytes (FNV-1a, 64 bits, in hex); empty when it cannot be read.
[[nodiscard]] std::string SceneFingerprint(const std::filesystem::path& file);

// Reads `file` into `record`. False, with one line "FILE:LINE: why" in `problem`, when a line is
// damaged (not JSON, a field missing or of the wrong kind, frames going back), the format is
// newer than this game reads, or the session was recorded on another scene than `scene` or on
// another version of its file (`fingerprint`).
[[nodiscard]] bool ReadSessionRecord(const std::filesystem::path& file, const std::string& scene,
                                     const std::string& fingerprint, SessionRecord& record,
                                     std::string& problem);

// In-memory settings holding what the session started from.
[[nodiscard]] std::unique_ptr<Settings> StartingSettings(const SessionHeader& header);

// The names the file gives input kinds, keys and screen modes.
[[nodiscard]] const char* InputKindName(InputEventKind kind);
[[nodiscard]] const char* KeyName(Key key);
[[nodiscard]] const char* ScreenModeName(FullScreenMode mode);

} // namespace sky::platform
