// Reading a session file line by line: every line is parsed on its own, so a damaged one is
// named by its number; the first problem ends the reading (a replay that skipped a line would
// part from the session without saying where).
#include "platform/backend/SessionRecord.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/settings/MemorySettings.h"

namespace sky::platform {

namespace {

using nlohmann::json;

// The kinds KindNamed can find. A new kind must be added here as well as in InputKindName, or its
// lines are refused as unknown input.
constexpr InputEventKind InputKinds[] = {
    InputEventKind::ButtonDown, InputEventKind::ButtonUp,   InputEventKind::PointerMoved,
    InputEventKind::KeyDown,    InputEventKind::KeyUp,      InputEventKind::TouchBegan,
    InputEventKind::TouchMoved, InputEventKind::TouchEnded, InputEventKind::FocusLost,
};

// Looks the name up through InputKindName, so writing and reading share one spelling. The match is
// exact, including case.
std::optional<InputEventKind> KindNamed(const std::string& name) {
    for (const InputEventKind kind : InputKinds) {
        if (name == InputKindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

// Tries each value from 0 to KEY_COUNT - 1, so the Key values must stay contiguous from zero.
std::optional<Key> KeyNamed(const std::string& name) {
    for (int i = 0; i < KEY_COUNT; ++i) {
        if (name == KeyName(static_cast<Key>(i))) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

std::optional<FullScreenMode> ModeNamed(const std::string& name) {
    for (const FullScreenMode mode : {FullScreenMode::Windowed, FullScreenMode::FullScreenWindow}) {
        if (name == ScreenModeName(mode)) {
            return mode;
        }
    }
    return std::nullopt;
}

// Reads what one line holds; an empty string when all is well, else why not.
class LineReader {
public:
    // Keeps only a reference, so the JSON value must outlive the reader.
    explicit LineReader(const json& line) : line_(line) {}

    // A number written with a fraction, such as 3.0, is refused. On failure value keeps what it
    // had.
    bool Int(const char* key, std::int64_t& value) {
        const auto it = line_.find(key);
        if (it == line_.end() || !it->is_number_integer()) {
            return Fail(std::string("no whole number \"") + key + "\"");
        }
        value = it->get<std::int64_t>();
        return true;
    }
    // Reads through 64 bits first, so 5000000000 is refused as out of range instead of being cut
    // down to some other int.
    bool Int(const char* key, int& value, int lowest, int highest) {
        std::int64_t wide = 0;
        if (!Int(key, wide)) {
            return false;
        }
        if (wide < lowest || wide > highest) {
            return Fail(std::string("\"") + key + "\" is outside " + std::to_string(lowest) + " to " +
                        std::to_string(highest));
        }
        value = static_cast<int>(wide);
        return true;
    }
    // Whole numbers are accepted too, so "x": 12 reads as 12.0.
    bool Float(const char* key, float& value) {
        const auto it = line_.find(key);
        if (it == line_.end() || !it->is_number()) {
            return Fail(std::string("no number \"") + key + "\"");
        }
        value = it->get<float>();
        return true;
    }
    bool Text(const char* key, std::string& value) {
        const auto it = line_.find(key);
        if (it == line_.end() || !it->is_string()) {
            return Fail(std::string("no text \"") + key + "\"");
        }
        value = it->get<std::string>();
        return true;
    }
    // Reads from the object it is given, not from line_: the header passes its nested screen
    // object, a screen change passes the whole line. A failure of the inner reader is copied into
    // this one, and size may then be partly filled.
    bool Screen(const json& from, ScreenSize& size) {
        LineReader inner(from);
        std::string mode;
        if (!from.is_object() || !inner.Int("width", size.width, 1, 100'000) ||
            !inner.Int("height", size.height, 1, 100'000) || !inner.Text("mode", mode)) {
            return Fail(from.is_object() ? inner.why : "no screen");
        }
        const std::optional<FullScreenMode> named = ModeNamed(mode);
        if (!named) {
            return Fail("unknown screen mode \"" + mode + "\"");
        }
        size.mode = *named;
        return true;
    }
    // Keeps the first reason and always returns false, so a check can fail and return in one
    // statement.
    bool Fail(std::string reason) {
        if (why.empty()) {
            why = std::move(reason);
        }
        return false;
    }

    std::string why;

private:
    const json& line_;
};

// Checks the kind of file and its version before anything else, so a foreign file or a newer
// format is reported as such and not as some missing field.
bool ReadHeader(const json& line, SessionHeader& header, std::string& why) {
    LineReader read(line);
    std::string kind;
    std::int64_t version = 0;
    if (!read.Text("skythrow", kind) || kind != "session") {
        why = "not a recorded session (its first line says what it is: \"skythrow\": \"session\")";
        return false;
    }
    if (!read.Int("version", version)) {
        why = read.why;
        return false;
    }
    // Older versions from 1 up are accepted; only a newer one or a number below 1 is refused.
    if (version > SESSION_FORMAT_VERSION || version < 1) {
        why = "format version " + std::to_string(version) + ", this game reads version " +
              std::to_string(SESSION_FORMAT_VERSION);
        return false;
    }
    const auto seed = line.find("seed");
    // Read as unsigned and not through Int, so seeds in the upper half of the 64-bit range
    // survive. A negative seed is refused.
    if (seed == line.end() || !seed->is_number_unsigned()) {
        why = "no seed";
        return false;
    }
    header.seed = seed->get<std::uint64_t>();
    const auto screen = line.find("screen");
    const auto settings = line.find("settings");
    // The chain stops at the first failure, so read.why names that field. A missing screen is
    // passed as a null value, which Screen refuses.
    if (!read.Text("scene", header.scene) || !read.Text("sceneFingerprint", header.sceneFingerprint) ||
        !read.Screen(screen == line.end() ? json() : *screen, header.screen) ||
        !read.Int("graphicsMemory", header.graphicsMemory, 0, 1'000'000'000)) {
        why = read.why;
        return false;
    }
    if (settings == line.end() || !settings->is_object()) {
        why = "no settings";
        return false;
    }
    for (const auto& [key, value] : settings->items()) {
        // The JSON type decides the stored type: 1 stays an int and 1.0 becomes a float, which
        // later selects SetInt or SetFloat. A value such as true or null ends the reading.
        if (value.is_number_integer()) {
            header.settings[key] = value.get<int>();
        } else if (value.is_number_float()) {
            header.settings[key] = value.get<float>();
        } else if (value.is_string()) {
            header.settings[key] = value.get<std::string>();
        } else {
            why = "setting \"" + key + "\" is neither a number nor a text";
            return false;
        }
    }
    return true;
}

// Fills only the fields that belong to the kind; the others keep their defaults. The caller has
// already set the frame.
bool ReadInput(const json& line, const std::string& kindName, RecordedInput& input, std::string& why) {
    const std::optional<InputEventKind> kind = KindNamed(kindName);
    if (!kind) {
        why = "unknown input \"" + kindName + "\"";
        return false;
    }
    LineReader read(line);
    InputEvent& event = input.event;
    event.kind = *kind;
    bool ok = true;
    switch (*kind) {
    case InputEventKind::ButtonDown:
    case InputEventKind::ButtonUp:
        ok = read.Int("button", event.button, 0, MOUSE_BUTTON_COUNT - 1);
        break;
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp: {
        std::string key;
        ok = read.Text("key", key);
        const std::optional<Key> named = ok ? KeyNamed(key) : std::nullopt;
        ok = ok && (named.has_value() || read.Fail("unknown key \"" + key + "\""));
        // Space only fills the gap when the name is unknown; ok is false by then and the caller
        // drops the event.
        event.key = named.value_or(Key::Space);
        break;
    }
    case InputEventKind::TouchBegan:
    case InputEventKind::TouchMoved:
    case InputEventKind::TouchEnded:
        ok = read.Int("finger", event.fingerId, 0, 1'000'000'000);
        // Touches carry a position as well as a finger, so they go on to read x and y; a bad
        // finger stops that through ok.
        [[fallthrough]];
    case InputEventKind::PointerMoved:
        ok = ok && read.Float("x", event.position.x) && read.Float("y", event.position.y);
        break;
    case InputEventKind::FocusLost:
        break;
    }
    why = read.why;
    return ok;
}

bool ReadTextEdit(const json& line, const std::string& kindName, RecordedTextEdit& typed, std::string& why) {
    const std::optional<TextEditKind> kind = TextEditKindNamed(kindName);
    if (!kind) {
        why = "unknown text edit \"" + kindName + "\"";
        return false;
    }
    typed.edit.kind = *kind;
    // Only typed text carries characters; the other edits are complete with their kind.
    if (*kind != TextEditKind::Typed) {
        return true;
    }
    LineReader read(line);
    if (!read.Text("characters", typed.edit.characters)) {
        why = read.why;
        return false;
    }
    return true;
}

} // namespace

// These names are part of the file format, since KindNamed compares against them: changing one
// makes existing recordings unreadable.
const char* InputKindName(InputEventKind kind) {
    switch (kind) {
    case InputEventKind::ButtonDown:
        return "ButtonDown";
    case InputEventKind::ButtonUp:
        return "ButtonUp";
    case InputEventKind::PointerMoved:
        return "PointerMoved";
    case InputEventKind::KeyDown:
        return "KeyDown";
    case InputEventKind::KeyUp:
        return "KeyUp";
    case InputEventKind::TouchBegan:
        return "TouchBegan";
    case InputEventKind::TouchMoved:
        return "TouchMoved";
    case InputEventKind::TouchEnded:
        return "TouchEnded";
    case InputEventKind::FocusLost:
        return "FocusLost";
    }
    return "Unknown";
}

const char* KeyName(Key key) {
    static constexpr const char* Names[] = {"Space", "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "W",
                                            "A",     "S",         "D",          "Escape",  "Return"};
    // Catches a missing or extra name but not a wrong order: the names must follow the order of
    // the Key values.
    static_assert(std::size(Names) == KEY_COUNT);
    const int index = static_cast<int>(key);
    return index >= 0 && index < KEY_COUNT ? Names[index] : "Unknown";
}

// Any mode other than Windowed is named FullScreenWindow, so a new mode needs a case here and an
// entry in ModeNamed.
const char* ScreenModeName(FullScreenMode mode) {
    return mode == FullScreenMode::Windowed ? "Windowed" : "FullScreenWindow";
}

// Rebuilds the recorded settings in memory, each with the type ReadHeader stored, so a replay
// starts from the values of the session.
std::unique_ptr<Settings> StartingSettings(const SessionHeader& header) {
    auto settings = std::make_unique<MemorySettings>();
    for (const auto& [key, value] : header.settings) {
        if (const int* number = std::get_if<int>(&value)) {
            settings->SetInt(key, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            settings->SetFloat(key, *real);
        } else {
            settings->SetString(key, std::get<std::string>(value));
        }
    }
    return settings;
}

// Hashes the raw bytes, so any edit to the file, even to its line breaks, is expected to change
// the result. An unreadable file gives an empty string.
std::string SceneFingerprint(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        return {};
    }
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        // The cast keeps bytes from 0x80 up from being sign-extended into the upper bits where
        // char is signed.
        hash ^= static_cast<unsigned char>(*it);
        hash *= 0x100000001B3ull;
    }
    // Sixteen hex digits, padded with zeros, and the terminating null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// Reads the header from the first line and one event from each later line. On failure problem
// names the file and, once it is open, the line; record may then hold the part read so far and
// should not be replayed.
bool ReadSessionRecord(const std::filesystem::path& file, const std::string& scene,
                       const std::string& fingerprint, SessionRecord& record, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        problem = file.string() + ": cannot be read";
        return false;
    }
    record = SessionRecord{};
    std::string text;
    int number = 0;
    // Captures number by reference, so the message names the line being read at the time of the
    // call.
    const auto Refuse = [&](const std::string& why) {
        problem = file.string() + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    std::int64_t lastFrame = 0;
    while (std::getline(in, text)) {
        ++number;
        // Checked before parsing, so even a blank line after the end is refused. The line break
        // that closes the end line does not count as another line.
        if (record.ended) {
            return Refuse("a line after the end line");
        }
        // getline still succeeds when the text stops without a line break, but then it has set
        // eof.
        if (in.eof()) {
            // NOTE: every line the recorder writes ends with a line break; one without is the
            // half of a line a stopped recording left.
            return Refuse("cut off in the middle of the line");
        }
        // With exceptions turned off, bad JSON comes back as a discarded value.
        const json line = json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            return Refuse("not a JSON object");
        }
        std::string why;
        if (number == 1) {
            if (!ReadHeader(line, record.header, why)) {
                return Refuse(why);
            }
            if (record.header.scene != scene) {
                return Refuse("recorded on " + record.header.scene + ", not on " + scene);
            }
            // A replay on a changed scene could part from the session, so the fingerprints must
            // match exactly.
            if (record.header.sceneFingerprint != fingerprint) {
                return Refuse(scene + " has changed since the session was recorded");
            }
            continue;
        }
        LineReader read(line);
        std::int64_t frame = 0;
        if (!read.Int("frame", frame)) {
            return Refuse(read.why);
        }
        // Frames start at 1 and may repeat but not go back: 5, 5, 9 passes, 5 then 4 is refused.
        // ReplayScreen and ReplayTextEdits rely on this order, as they only move forward through
        // their lists.
        if (frame < lastFrame || frame < 1) {
            return Refuse("frame " + std::to_string(frame) + " comes after frame " +
                          std::to_string(lastFrame));
        }
        lastFrame = frame;
        std::string kind;
        // contains comes first so that an absent key leaves no reason in read.why; the last branch
        // uses that to tell a line of no known sort from one whose value is not a text.
        if (line.contains("input") && read.Text("input", kind)) {
            RecordedInput input{frame, {}};
            if (!ReadInput(line, kind, input, why)) {
                return Refuse(why);
            }
            record.inputs.push_back(input);
        } else if (line.contains("text") && read.Text("text", kind)) {
            RecordedTextEdit typed{frame, {}};
            if (!ReadTextEdit(line, kind, typed, why)) {
                return Refuse(why);
            }
            record.textEdits.push_back(std::move(typed));
        } else if (line.contains("screen") && read.Text("screen", kind)) {
            RecordedScreen screen{
                frame, kind == "drawn" ? ScreenChangeAt::Drawn : ScreenChangeAt::BeforeStep, {}};
            // Any other word was taken as BeforeStep just above, so it must be refused before the
            // change is stored.
            if (kind != "drawn" && kind != "before step") {
                return Refuse("unknown screen change \"" + kind + "\"");
            }
            if (!read.Screen(line, screen.size)) {
                return Refuse(read.why);
            }
            record.screens.push_back(screen);
        } else if (line.value("end", false)) {
            record.ended = true;
        } else {
            return Refuse(read.why.empty() ? "neither an input, a text edit, a screen change nor the end"
                                           : read.why);
        }
    }
    if (number == 0) {
        ++number;
        return Refuse("empty");
    }
    // The end line has a frame too, so a finished session lasts until that frame even without
    // input near its end. A file with no end line is still accepted, with ended left false.
    record.frames = lastFrame;
    return true;
}

} // namespace sky::platform
