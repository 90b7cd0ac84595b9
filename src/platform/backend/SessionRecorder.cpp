// Lines are formatted into a stack buffer; floats with nine significant digits, which read back
// as the same float.
#include "platform/backend/SessionRecorder.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace sky::platform {

// The three values fill ScreenSize by position, so their order must stay width, height, mode as
// the struct declares them.
ScreenSize ScreenOf(World& world) {
    const Screen& screen = RenderSystem::Of(world).GetScreen();
    return {screen.GetWidth(), screen.GetHeight(), screen.GetMode()};
}

// Call this before the scene loads, since the header's screen and settings are the state a replay
// starts from.
SessionHeader HeaderOf(World& world, const std::filesystem::path& contentRoot, const std::string& scene,
                       std::uint64_t seed) {
    SessionHeader header;
    header.scene = scene;
    header.sceneFingerprint = SceneFingerprint(contentRoot / scene);
    header.seed = seed;
    header.screen = ScreenOf(world);
    header.graphicsMemory = RenderSystem::Of(world).GetGraphicsMemorySize();
    // Only a SettingsStore can hand over its values. With any other kind of settings the cast
    // gives null, the header keeps an empty map, and the file gets an empty settings object.
    if (const auto* stored = dynamic_cast<const SettingsStore*>(&world.GetSettings())) {
        header.settings = stored->Values();
    }
    return header;
}

// Truncating drops whatever session the file held before, and binary mode keeps each line end a
// single byte on every platform.
SessionRecorder::SessionRecorder(const std::filesystem::path& file)
    : out_(file, std::ios::binary | std::ios::trunc) {}

// The constructor cannot report a failed open, so Open checks the stream itself and hands out a
// recorder only once the header line has been written and flushed without error.
std::unique_ptr<SessionRecorder> SessionRecorder::Open(const std::filesystem::path& file,
                                                       const SessionHeader& header, std::string& error) {
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder(file));
    if (!recorder->out_.is_open()) {
        error = "cannot write the session file " + file.string();
        return nullptr;
    }
    // The ordered JSON type keeps keys in the order they are assigned here, so the line starts
    // with the format's marker and version.
    nlohmann::ordered_json line;
    line["skythrow"] = "session";
    line["version"] = SESSION_FORMAT_VERSION;
    line["scene"] = header.scene;
    line["sceneFingerprint"] = header.sceneFingerprint;
    line["seed"] = header.seed;
    line["screen"] = {{"width", header.screen.width},
                      {"height", header.screen.height},
                      {"mode", ScreenModeName(header.screen.mode)}};
    line["graphicsMemory"] = header.graphicsMemory;
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    for (const auto& entry : header.settings) {
        // The visit stores whichever type the setting holds, so a whole number stays a number in
        // the JSON and a text stays a text.
        std::visit([&settings, &entry](const auto& v) { settings[entry.first] = v; }, entry.second);
    }
    line["settings"] = settings;
    // An indent of -1 keeps the JSON on one line, as the format needs. Bytes that are not valid
    // UTF-8 become replacement characters, where the default handler would throw.
    recorder->out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing now brings a write error out before Failed is asked below, and leaves the header on
    // file even if the first frame crashes.
    recorder->out_.flush();
    // The header counts as the first screen written, so a Screen call with this same size adds no
    // line.
    recorder->lastScreen_ = header.screen;
    if (recorder->Failed()) {
        error = "writing the session file " + file.string() + " failed";
        return nullptr;
    }
    return recorder;
}

// The input, text, screen and end lines all pass through here. A length of zero or less means that
// formatting failed or that the event kind had no case, and such a line is dropped whole.
void SessionRecorder::WriteLine(std::int64_t frame, const char* text, int length) {
    if (ended_ || length <= 0) {
        return;
    }
    lastFrame_ = std::max(lastFrame_, frame);
    out_.write(text, length);
    pending_ = true;
}

void SessionRecorder::Input(std::int64_t frame, const InputEvent& event) {
    // snprintf returns the length the whole line needs, even when it had to cut it, and WriteLine
    // trusts that length. Every format below must therefore fit in 192 bytes; a touch line with a
    // 20-character frame, an 11-character finger and two 15-character floats takes about 120.
    char line[192];
    const auto at = static_cast<long long>(frame);
    const char* kind = InputKindName(event.kind);
    const double x = event.position.x;
    const double y = event.position.y;
    int length = 0;
    switch (event.kind) {
    case InputEventKind::ButtonDown:
    case InputEventKind::ButtonUp:
        length = std::snprintf(line, sizeof line, "{\"frame\": %lld, \"input\": \"%s\", \"button\": %d}\n",
                               at, kind, event.button);
        break;
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp:
        length = std::snprintf(line, sizeof line, "{\"frame\": %lld, \"input\": \"%s\", \"key\": \"%s\"}\n",
                               at, kind, KeyName(event.key));
        break;
    case InputEventKind::PointerMoved:
        length =
            std::snprintf(line, sizeof line,
                          "{\"frame\": %lld, \"input\": \"%s\", \"x\": %.9g, \"y\": %.9g}\n", at, kind, x, y);
        break;
    case InputEventKind::TouchBegan:
    case InputEventKind::TouchMoved:
    case InputEventKind::TouchEnded:
        length =
            std::snprintf(line, sizeof line,
                          "{\"frame\": %lld, \"input\": \"%s\", \"finger\": %d, \"x\": %.9g, \"y\": %.9g}\n",
                          at, kind, event.fingerId, x, y);
        break;
    case InputEventKind::FocusLost:
        length = std::snprintf(line, sizeof line, "{\"frame\": %lld, \"input\": \"%s\"}\n", at, kind);
        break;
    }
    WriteLine(frame, line, length);
}

// Typing is a few lines a session, never per frame, so its line may be built as a string: JSON's
// escaping of the characters (quotes, backslashes, control characters) is then nlohmann's.
void SessionRecorder::Text(std::int64_t frame, const TextEdit& edit) {
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["text"] = TextEditKindName(edit.kind);
    if (edit.kind == TextEditKind::Typed) {
        line["characters"] = edit.characters;
    }
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    WriteLine(frame, text.data(), static_cast<int>(text.size()));
}

// Comparing with the last size written lets the caller report the screen as often as it likes.
// From a 720 x 1280 header, a change to 540 x 960 and back gives two lines.
void SessionRecorder::Screen(std::int64_t frame, ScreenChangeAt at, const ScreenSize& size) {
    if (size == lastScreen_) {
        return;
    }
    lastScreen_ = size;
    char line[192];
    const int length = std::snprintf(
        line, sizeof line,
        "{\"frame\": %lld, \"screen\": \"%s\", \"width\": %d, \"height\": %d, \"mode\": \"%s\"}\n",
        static_cast<long long>(frame), at == ScreenChangeAt::Drawn ? "drawn" : "before step", size.width,
        size.height, ScreenModeName(size.mode));
    WriteLine(frame, line, length);
}

void SessionRecorder::EndFrame() {
    if (pending_) {
        out_.flush();
        pending_ = false;
    }
}

void SessionRecorder::End(std::int64_t frames) {
    if (ended_) {
        return;
    }
    // The end may not lie before a frame already written, because frames in the file never go
    // down. If the caller says 900 but typing was recorded at 901, the end line says 901.
    const std::int64_t last = std::max(frames, lastFrame_);
    char line[64];
    const int length =
        std::snprintf(line, sizeof line, "{\"frame\": %lld, \"end\": true}\n", static_cast<long long>(last));
    WriteLine(last, line, length);
    EndFrame();
    // Set last, because WriteLine drops everything once this is true, the end line included.
    ended_ = true;
}

} // namespace sky::platform
