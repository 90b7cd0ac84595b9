// libFuzzer target for the game's own content: each input is loaded with every game type known,
// once as a scene or template of its own and once in place of one of the game's templates under
// the game's scene. A load must be refused with its problems or succeed, and a scene that loads
// must play a few frames; nothing may crash, hang or leak. Depends on the game's types and the
// headless backend; the content is this source tree's.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/ProgramStatics.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "runner/GameTypes.h"

namespace {

using namespace sky::platform;
namespace fs = std::filesystem;

constexpr const char* InputPath = "scenes/FuzzInput.json";
constexpr const char* GameScene = "scenes/SampleScene.json";
// Frames played after a load that succeeded: enough for every Awake, Start and first Update,
// the first physics steps and the first routines to resume.
constexpr int FramesAfterLoad = 4;
// How many times its loaded size a world may grow to before the frames stop.
constexpr std::size_t GrowthLimit = 4;

class Silence final : public LogSink {
public:
    void Write(LogLevel, std::string_view) override {}
};

struct GameContent {
    MemoryContent files;
    std::vector<std::string> templates;
};

const GameContent& Content() {
    static const GameContent content = [] {
        GameContent loaded;
        const fs::path root = fs::path(SKY_SOURCE_DIR) / "content";
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                const std::string path = fs::relative(entry.path(), root).generic_string();
                loaded.files.Add(path, text.str());
                if (path.starts_with("templates/")) {
                    loaded.templates.push_back(path);
                }
            }
        }
        // Directory order differs between machines: sorted, the same input replaces the same
        // template everywhere.
        std::sort(loaded.templates.begin(), loaded.templates.end());
        return loaded;
    }();
    return content;
}

// Loads `scene` from the game's content with `path` holding `text`, and plays a few frames when
// it loaded.
void LoadAndPlay(const std::string& path, const std::string& text, const std::string& scene) {
    auto files = std::make_unique<MemoryContent>(Content().files);
    files->Add(path, text);
    LoadLimits limits;
    limits.maxEntities = 20'000;
    limits.maxFileBytes = 1u << 20;

    ProgramStatics::ResetAll();
    World world;
    world.GetFramePolicy().realTimePacing = false;
    world.GetRandom().Seed(1);
    RenderSystem::Of(world).SetBackend(std::make_unique<HeadlessBackend>());
    auto& library = world.AddSystem<ContentLibrary>(std::move(files), limits);
    if (!library.LoadScene(scene, world).Empty()) {
        if (world.GetRootCount() != 0) {
            std::fprintf(stderr, "a failed load left entities in the world\n%s\n", text.c_str());
            std::abort();
        }
        return;
    }
    // A template that makes copies of itself as it starts (a thrower given as its own aim dot)
    // multiplies the world every frame. No load can see that coming; past a few times the loaded
    // size the frames would only measure the growth.
    const std::size_t loaded = Object::LiveCount();
    for (int frame = 0; frame < FramesAfterLoad && Object::LiveCount() <= GrowthLimit * loaded; ++frame) {
        world.Step();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Silence silence;
    Log::SetSink(&silence);
    sky::runner::RegisterGameTypes();
    (void)Content();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const GameContent& content = Content();

    // As whatever kind of file it says it is, then as a scene to play.
    {
        auto files = std::make_unique<MemoryContent>(content.files);
        files->Add(InputPath, input);
        (void)ContentLibrary(std::move(files)).Validate(InputPath);
    }
    LoadAndPlay(InputPath, input, InputPath);

    // In place of one of the game's templates (the same one for the same input), under the game.
    const std::string& replaced = content.templates[size % content.templates.size()];
    LoadAndPlay(replaced, input, GameScene);
    return 0;
}
