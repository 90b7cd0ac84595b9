// libFuzzer target for the scene file loader: each input is loaded beside the project's own JSON
// files and must be reported on, never crash, hang or leak; a scene that loads must write back to
// a file that loads again. Depends on the scene test types (tests/platform/scenefile).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/scenefile/SceneTestTypes.h"
#include "platform/scenefile/SceneWriter.h"

namespace {

using namespace sky::platform;

// Where the input sits among the other files.
constexpr const char* InputPath = "fuzz/Input.json";

// Swallows the log: components may log while waking, and printing would only slow the run.
class Silence final : public LogSink {
public:
    void Write(LogLevel, std::string_view) override {}
};

// The project's JSON files by content path: the sample content and the scene file tests' data.
const MemoryContent& ProjectFiles() {
    static const MemoryContent files = [] {
        MemoryContent content;
        for (const char* folder : {"content", "tests/platform/scenefile/data"}) {
            const std::filesystem::path root = std::filesystem::path(SKY_SOURCE_DIR) / folder;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
                if (entry.is_regular_file() && entry.path().extension() == ".json") {
                    std::ifstream in(entry.path(), std::ios::binary);
                    std::stringstream text;
                    text << in.rdbuf();
                    content.Add(std::filesystem::relative(entry.path(), root).generic_string(), text.str());
                }
            }
        }
        return content;
    }();
    return files;
}

std::unique_ptr<ContentLibrary> LibraryWith(const std::string& path, std::string text) {
    auto content = std::make_unique<MemoryContent>(ProjectFiles());
    content->Add(path, std::move(text));
    LoadLimits limits;
    // Small enough that one input never takes long, large enough for every seed.
    limits.maxEntities = 20'000;
    limits.maxFileBytes = 1u << 20;
    return std::make_unique<ContentLibrary>(std::move(content), limits);
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Silence silence;
    Log::SetSink(&silence);
    RegisterEngineTypes();
    scenetest::RegisterSceneTestTypes();
    (void)ProjectFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    // As whatever kind of file it says it is (scene, template, layer table).
    (void)LibraryWith(InputPath, input)->Validate(InputPath);

    std::unique_ptr<ContentLibrary> library = LibraryWith(InputPath, input);
    World world;
    if (!library->LoadScene(InputPath, world).Empty()) {
        if (world.GetRootCount() != 0) {
            Fail("a failed load left entities in the world", input);
        }
        return 0;
    }
    // A scene that loaded must be written back without problems and load again, as tools rely on.
    const WrittenContent written = WriteScene(world, *library, InputPath);
    if (!written.problems.Empty()) {
        Fail("a loaded scene could not be written", written.problems.Text() + "\n" + input);
    }
    World again;
    const ProblemList reloaded = LibraryWith(InputPath, written.text)->LoadScene(InputPath, again);
    if (!reloaded.Empty() || again.GetRootCount() != world.GetRootCount()) {
        Fail("a written scene did not load again", reloaded.Text() + "\n" + written.text + "\n" + input);
    }
    return 0;
}
