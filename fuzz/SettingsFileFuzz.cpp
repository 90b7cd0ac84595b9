// libFuzzer target for the stored settings file: each input is the file as the game finds it.
// Loading must never crash; whatever it keeps must survive a save and a reload unchanged, the
// saved file must load without a complaint, and a damaged file must be kept aside byte for byte.
// Depends on FileSettings; files live in a private folder under /dev/shm (or the temp folder).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/settings/FileSettings.h"

namespace {

using namespace sky::platform;
namespace fs = std::filesystem;

// Counts what the settings report instead of printing it.
class Counting final : public LogSink {
public:
    void Write(LogLevel, std::string_view text) override {
        ++lines;
        last = text;
    }
    int lines = 0;
    std::string last;
};

Counting counting;
fs::path folder;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void Fail(const char* what, const std::string& input) {
    std::fprintf(stderr, "%s\nlast log line: %s\ninput: %s\n", what, counting.last.c_str(), input.c_str());
    std::abort();
}

// The keys the game reads, and a few the fuzzer is likely to write.
constexpr const char* Keys[] = {"MaxPassedLevel", "MyCoins", "CurPlayer", "Volume", "a", ""};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetSink(&counting);
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = base / ("skythrow-settings-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const fs::path path = folder / "settings.json";
    fs::path backup = path;
    backup += ".damaged";
    std::error_code ignored;
    fs::remove(backup, ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input;

    counting.lines = 0;
    FileSettings settings(path);
    const bool damaged = counting.lines > 0;
    if (damaged && (fs::exists(path) || Slurp(backup) != input)) {
        Fail("a damaged file was not kept aside as it was", input);
    }
    // Every kind of read on every key: a wrong type gives the default and at most a line.
    for (const char* key : Keys) {
        (void)settings.GetInt(key, -7);
        (void)settings.GetFloat(key, -7.5f);
        (void)settings.GetString(key, "none");
    }
    settings.SetInt("FuzzSaves", settings.GetInt("FuzzSaves") + 1);
    if (settings.HasUnsavedChanges()) {
        Fail("a save in a writable folder failed", input);
    }

    counting.lines = 0;
    const FileSettings reloaded(path);
    if (counting.lines != 0) {
        Fail("a file the settings saved does not load cleanly", input);
    }
    for (const char* key : Keys) {
        if (settings.HasKey(key) != reloaded.HasKey(key) ||
            settings.GetInt(key, -7) != reloaded.GetInt(key, -7) ||
            settings.GetString(key, "none") != reloaded.GetString(key, "none")) {
            Fail("a value changed on its way through the file", input);
        }
        const float before = settings.GetFloat(key, -7.5f);
        const float after = reloaded.GetFloat(key, -7.5f);
        if (before != after) {
            Fail("a float changed on its way through the file", input);
        }
    }
    return 0;
}
