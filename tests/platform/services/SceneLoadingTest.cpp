// Loading a scene in the background: its file is built a few entities per frame while the current
// scene runs, waits at 0.9 while held, and then replaces the current scene at the end of a frame;
// a missing or broken file leaves the current scene as it was and says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/services/SceneLoading.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;
using Lines = std::vector<std::string>;

Lines journal;

// Writes its lifecycle into the journal as "Entity.Hook".
class LoadProbe : public Component {
public:
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

protected:
    void Note(const char* hook) { journal.push_back(GetName() + "." + hook); }
};

// A single global instance found in the old scene and the new one alike.
class LoadDirector : public SingleInstance<LoadDirector> {};
// One only the old scene has.
class OldOnlyManager : public SingleInstance<OldOnlyManager> {};

// Notes, when its frame is destroyed, that the routine holding it is gone.
struct FrameGuard {
    static inline int freed = 0;
    ~FrameGuard() { ++freed; }
};

// A loading screen cut to the bone: when it starts it loads `sceneName`, and every frame until
// the load is done its routine notes the progress it sees.
class ScreenLoader : public LoadProbe {
public:
    static inline std::vector<float> seen;
    std::string sceneName = "Arena";
    bool hold = false;
    std::shared_ptr<SceneLoadOperation> sceneAO;

    void Start() override {
        LoadProbe::Start();
        StartRoutine(Load());
    }
    Routine Load() {
        const FrameGuard guard;
        sceneAO = SceneLoading::Of(GetWorld()).LoadSceneAsync(sceneName);
        sceneAO->allowSceneActivation = !hold;
        while (!sceneAO->IsDone()) {
            seen.push_back(sceneAO->Progress());
            co_await NextFrame{};
        }
        Note("LoadEnded");
    }
};

// Hears game events while enabled.
class LoadListener : public Component, public EventListener<GameEvent> {
public:
    void OnEnable() override { Subscribe<GameEvent>(*this); }
    void OnEvent(const GameEvent& event) override {
        journal.push_back(GetName() + " heard " + event.EventName);
    }
};

// Counts frames in a routine for as long as it lives.
class Ticker : public Component {
public:
    static inline int ticks = 0;
    void Start() override { StartRoutine(Tick()); }
    Routine Tick() {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
};

// Reads the world's services as it wakes: a stored setting and one draw from the seeded random.
class ServiceReader : public Component {
public:
    static inline int levelRead = -1;
    static inline int drawn = -1;
    void Awake() override {
        levelRead = GetWorld().GetSettings().GetInt("MaxPassedLevel");
        drawn = GetWorld().GetRandom().Range(0, 1'000'000);
    }
};

// Points at another entity of its scene file.
class LoadPointer : public Component {
public:
    Ref<Entity> target;
    static void Describe(TypeInfo<LoadPointer>& t) { t.Field("target", &LoadPointer::target); }
};

// A system the old scene's time adds, counting the frames it draws.
class DrawCounter final : public FrameSystem {
public:
    void Render() override { ++frames; }
    int frames = 0;
};

// A root with `fans` children, each with a probe: one entity, one transform and one component
// apiece, so every entity built adds three objects.
std::string Crowd(int fans) {
    std::string text = R"({"name": "Crowd", "components": [{"type": "LoadProbe"}], "children": [)";
    for (int i = 0; i < fans; ++i) {
        text += R"({"name": "Fan)" + std::to_string(i) + R"(", "components": [{"type": "LoadProbe"}]})";
        text += i + 1 < fans ? "," : "";
    }
    return text + "]}";
}

constexpr int CrowdFans = 20;
// Director, Crowd with its fans, Hearer, Reader.
constexpr int ArenaEntities = 1 + (1 + CrowdFans) + 1 + 1;

class SceneLoadingTest : public TestWorld {
protected:
    SceneLoadingTest() {
        TypeRegistry& registry = TypeRegistry::Global();
        registry.Register<LoadProbe>();
        registry.Register<LoadDirector>();
        registry.Register<LoadListener>();
        registry.Register<ServiceReader>();
        registry.Register<LoadPointer>();
        journal.clear();
        ScreenLoader::seen.clear();
        FrameGuard::freed = 0;
        Ticker::ticks = 0;

        files.Add("scenes/Arena.json", R"({"kind": "scene", "entities": [
            {"name": "Director", "components": [{"type": "LoadDirector"}, {"type": "LoadProbe"}]},
            )" + Crowd(CrowdFans) + R"(,
            {"name": "Hearer", "components": [{"type": "LoadListener"}]},
            {"name": "Reader", "components": [{"type": "ServiceReader"}]}]})");
        world.AddSystem<ContentLibrary>(std::move(owned));
        Loading().entitiesPerFrame = 4;
    }

    SceneLoading& Loading() { return SceneLoading::Of(world); }

    // The loading scene: a loader, a director and a manager of its own.
    ScreenLoader& BuildLoadingScene(bool hold) {
        Entity& loader = world.CreateEntity("Loader");
        ScreenLoader& screen = loader.AddComponent<ScreenLoader>();
        screen.hold = hold;
        Entity& director = world.CreateEntity("OldDirector");
        director.AddComponent<LoadDirector>();
        director.AddComponent<LoadProbe>();
        director.AddComponent<OldOnlyManager>();
        journal.clear();
        return screen;
    }

    // Steps until the operation is done; false if it is not done within `maxFrames`.
    bool StepUntilDone(const SceneLoadOperation& operation, int maxFrames = 200) {
        return StepUntil([&] { return operation.IsDone(); }, maxFrames);
    }

    // The world's library takes `owned` over in the constructor; `files` goes on naming it, so
    // a test can add files before it loads them.
    std::unique_ptr<MemoryContent> owned = std::make_unique<MemoryContent>();
    MemoryContent& files = *owned;
};

TEST_F(SceneLoadingTest, ASceneIsBuiltOverSeveralFramesWhileNothingOfItRunsAndProgressRisesWithTheWork) {
    world.CreateEntity("Loader").AddComponent<LoadProbe>();
    world.Step();
    journal.clear();
    const std::shared_ptr<SceneLoadOperation> load = Loading().LoadSceneAsync("Arena");
    load->allowSceneActivation = false;
    EXPECT_EQ(load->Path(), "scenes/Arena.json");
    EXPECT_EQ(load->Progress(), 0.0f);

    std::vector<float> progress;
    for (int frame = 0; frame < 100 && load->Progress() < SceneLoadOperation::ReadyProgress; ++frame) {
        const std::size_t objectsBefore = Object::LiveCount();
        world.Step();
        progress.push_back(load->Progress());
        // At most 4 entities a frame, each with at most two components (the director).
        EXPECT_LE(Object::LiveCount() - objectsBefore, 4u * 4u) << "frame " << frame;
        EXPECT_EQ(world.GetRootCount(), 1u) << "nothing enters the scene while it is built";
    }
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), SceneLoadOperation::ReadyProgress);
    // Reading, ceil(24 / 4) building frames, pointing the references.
    EXPECT_EQ(progress.size(), 1u + (ArenaEntities + 3) / 4 + 1);
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GT(progress[i], progress[i - 1]) << "frame " << i << ": every frame's work shows";
    }
    EXPECT_GT(progress.front(), 0.0f) << "reading the file is work done";
    EXPECT_TRUE(std::none_of(journal.begin(), journal.end(), [](const std::string& line) {
        return line.ends_with(".Awake");
    })) << "a scene being built is data: nothing in it wakes";
    EXPECT_FALSE(load->IsDone());
}

TEST_F(SceneLoadingTest, AHeldSceneWaitsAtNinetyPercentUntilActivationIsAllowedThenComesIn) {
    ScreenLoader& screen = BuildLoadingScene(/*hold=*/true);
    world.Step();
    ASSERT_NE(screen.sceneAO, nullptr) << "the load starts with the screen";
    journal.clear();
    const std::shared_ptr<SceneLoadOperation> load = screen.sceneAO;
    ASSERT_TRUE(StepUntil([&] { return load->Progress() == SceneLoadOperation::ReadyProgress; }, 100));

    // Two seconds at 0.9: the old scene runs on and nothing of the new one is there.
    ScreenLoader::seen.clear();
    StepFrames(120);
    EXPECT_EQ(ScreenLoader::seen, std::vector<float>(120, SceneLoadOperation::ReadyProgress));
    EXPECT_FALSE(load->IsDone());
    EXPECT_NE(world.Find("Loader"), nullptr);
    EXPECT_EQ(world.Find("Director"), nullptr);
    EXPECT_EQ(journal, Lines{}) << "held: nothing wakes, nothing is destroyed";

    load->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed());
    EXPECT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(world.Find("Loader"), nullptr);
    EXPECT_NE(world.Find("Director"), nullptr);
    EXPECT_EQ(Loading().Current(), nullptr);
}

TEST_F(SceneLoadingTest, AllowedInTheNewSceneReplacesTheOldOneAfterTheOldSaysGoodbye) {
    ScreenLoader& screen = BuildLoadingScene(/*hold=*/false);
    const Ref<Entity> loader(screen.GetEntity());
    const Ref<Entity> oldDirector(*world.Find("OldDirector"));
    ASSERT_NE(OldOnlyManager::Instance(), nullptr);
    world.Step();
    const std::shared_ptr<SceneLoadOperation> load = screen.sceneAO;
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(StepUntil([&] { return load->Progress() == SceneLoadOperation::ReadyProgress; }, 100));
    ASSERT_FALSE(load->IsDone()) << "the frame that finishes the build does not also let it in";
    journal.clear();

    world.Step();
    ASSERT_TRUE(load->IsDone());
    EXPECT_EQ(load->Progress(), 1.0f);
    // The whole old scene goes inactive, then says goodbye, and only then does the new one wake.
    ASSERT_GE(journal.size(), 5u);
    EXPECT_EQ(
        Lines(journal.begin(), journal.begin() + 4),
        (Lines{"Loader.OnDisable", "OldDirector.OnDisable", "Loader.OnDestroy", "OldDirector.OnDestroy"}));
    EXPECT_EQ(journal[4], "Director.Awake");
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& line) { return line.ends_with(".Awake"); }),
              1 + 1 + CrowdFans)
        << "every probe of the new scene woke in that same frame";
    EXPECT_FALSE(loader);
    EXPECT_FALSE(oldDirector);
    EXPECT_EQ(OldOnlyManager::Instance(), nullptr);
    EXPECT_EQ(LoadDirector::Instance(), world.Find("Director")->GetComponent<LoadDirector>());
    ASSERT_EQ(world.GetRootCount(), 4u);
    EXPECT_EQ(world.GetRoot(0).GetName(), "Director");
    EXPECT_EQ(world.GetRoot(3).GetName(), "Reader");

    // The loader's routine died where it waited: its frame freed, its end never reached.
    EXPECT_EQ(FrameGuard::freed, 1);
    EXPECT_EQ(world.Routines().Count(), 0u);
    EXPECT_EQ(ScreenLoader::seen.back(), SceneLoadOperation::ReadyProgress)
        << "a loading screen sees its full bar at least once";

    journal.clear();
    world.Step();
    EXPECT_EQ(journal.front(), "Director.Start") << "the new scene starts in the next frame";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Loader.LoadEnded"), 0);
}

TEST_F(SceneLoadingTest, TheNewSceneKeepsTheWorldsServicesAndNothingOfTheOldSceneRunsOn) {
    world.GetSettings().SetInt("MaxPassedLevel", 3);
    Random reference(Seed);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(world.GetRandom().Range(0, 1'000'000), reference.Range(0, 1'000'000));
    }
    DrawCounter& drawCounter = world.AddSystem<DrawCounter>();
    world.CreateEntity("OldHearer").AddComponent<LoadListener>();
    world.CreateEntity("OldTicker").AddComponent<Ticker>();
    // A destroy still waiting when the scene goes has nothing left to do.
    Entity& doomed = world.CreateEntity("Doomed");
    world.Destroy(doomed, 10.0f);
    StepFrames(3);
    RaiseGameEvent(world.Events(), "Ping");
    EXPECT_EQ(journal, Lines{"OldHearer heard Ping"});
    ASSERT_GT(Ticker::ticks, 0);

    const std::shared_ptr<SceneLoadOperation> load = Loading().LoadSceneAsync("Arena");
    ASSERT_TRUE(StepUntilDone(*load));
    ASSERT_FALSE(load->Failed());
    const int ticksAtSwap = Ticker::ticks;
    journal.clear();

    RaiseGameEvent(world.Events(), "Ping");
    EXPECT_EQ(journal, Lines{"Hearer heard Ping"}) << "the old scene's listener is gone from the bus";
    StepSeconds(11.0);
    EXPECT_EQ(Ticker::ticks, ticksAtSwap) << "the old scene's routines stopped with it";
    EXPECT_EQ(ServiceReader::levelRead, 3) << "the same stored settings";
    EXPECT_EQ(ServiceReader::drawn, reference.Range(0, 1'000'000))
        << "the same random sequence, not reseeded";
    EXPECT_EQ(world.GetSystem<DrawCounter>(), &drawCounter);
    const int framesDrawn = drawCounter.frames;
    world.Step();
    EXPECT_EQ(drawCounter.frames, framesDrawn + 1) << "systems run on for the new scene";
    EXPECT_NE(world.GetSystem<ContentLibrary>(), nullptr);
}

TEST_F(SceneLoadingTest, AMissingSceneOrABadFileLeavesTheCurrentSceneAsItWasAndReportsEveryProblem) {
    files.Add("scenes/Broken.json", R"({"kind": "scene", "entities": [{"name": "A"},)");
    // Two problems far apart in the file, built frames apart.
    files.Add("scenes/Wrong.json", R"({"kind": "scene", "entities": [
        {"name": "First", "components": [{"type": "NoSuchThing"}]},
        )" + Crowd(12) + R"(,
        {"name": "Last", "components": [{"type": "LoadPointer", "fields": {"target": "Crowd/Fan99"}}]},
        {"template": "templates/Gone.json"}]})");
    struct Row {
        const char* scene;
        Lines problems;
    };
    const Row rows[] = {
        {"Nowhere", {"scenes/Nowhere.json: /: no such scene file"}},
        {"Broken", {"scenes/Broken.json: /: not JSON: line 1, column "}},
        {"Wrong",
         {"scenes/Wrong.json: /entities/0/components/0/type: unknown component type \"NoSuchThing\"",
          "scenes/Wrong.json: /entities/3/template: missing template file \"templates/Gone.json\"",
          "scenes/Wrong.json: /entities/2/components/0/fields/target: dangling reference \"Crowd/Fan99\""}},
    };
    Entity& keeper = world.CreateEntity("Keeper");
    keeper.AddComponent<LoadProbe>();
    LoadDirector& director = world.CreateEntity("OldDirector").AddComponent<LoadDirector>();
    const Ref<Entity> keeperRef(keeper);
    world.Step();
    journal.clear();

    for (const Row& row : rows) {
        SCOPED_TRACE(row.scene);
        log.Clear();
        const std::size_t objectsBefore = Object::LiveCount();
        const std::shared_ptr<SceneLoadOperation> load = Loading().LoadSceneAsync(row.scene);
        ASSERT_TRUE(StepUntilDone(*load));
        EXPECT_TRUE(load->Failed());
        EXPECT_LT(load->Progress(), SceneLoadOperation::ReadyProgress);
        EXPECT_EQ(load->Problems().Count(), row.problems.size());
        EXPECT_EQ(Loading().Current(), nullptr) << "the next load may start";

        // The summary, then the loader's own lines, in the order it found them.
        Lines errors;
        for (const LogLine& line : log.Lines()) {
            if (line.level == LogLevel::Error) {
                errors.push_back(line.text);
            }
        }
        ASSERT_EQ(errors.size(), 1 + row.problems.size());
        EXPECT_EQ(errors[0], std::string("SCENES: scene \"") + row.scene +
                                 "\" did not load; the current scene stays. Problems:");
        for (std::size_t i = 0; i < row.problems.size(); ++i) {
            EXPECT_TRUE(errors[1 + i].starts_with(row.problems[i])) << errors[1 + i];
        }

        EXPECT_TRUE(keeperRef);
        EXPECT_EQ(world.GetRootCount(), 2u);
        EXPECT_EQ(LoadDirector::Instance(), &director);
        EXPECT_EQ(journal, Lines{}) << "nothing of the old scene went, nothing of the new one woke";
        EXPECT_EQ(Object::LiveCount(), objectsBefore) << "nothing half-built is kept";
    }
}

TEST_F(SceneLoadingTest, OnlyOneSceneLoadsAtATimeAndAWorldWithoutContentLoadsNone) {
    const std::shared_ptr<SceneLoadOperation> first = Loading().LoadSceneAsync("Arena");
    first->allowSceneActivation = false;
    auto refusedWhile = [&](const char* when) {
        SCOPED_TRACE(when);
        log.Clear();
        const std::shared_ptr<SceneLoadOperation> second = Loading().LoadSceneAsync("Menu");
        EXPECT_TRUE(second->IsDone());
        EXPECT_TRUE(second->Failed());
        EXPECT_EQ(log.CountExactly("SCENES: scene \"Menu\" not loaded: scene \"Arena\" is still loading (one "
                                   "scene loads at a time)"),
                  1);
        EXPECT_EQ(Loading().Current(), first);
    };
    refusedWhile("just asked for");
    StepFrames(2);
    refusedWhile("building");
    ASSERT_TRUE(StepUntil([&] { return first->Progress() == SceneLoadOperation::ReadyProgress; }, 100));
    StepFrames(5);
    refusedWhile("built and held");

    first->allowSceneActivation = true;
    world.Step();
    ASSERT_TRUE(first->IsDone());
    EXPECT_FALSE(first->Failed());
    const std::shared_ptr<SceneLoadOperation> next = Loading().LoadSceneAsync("Arena");
    EXPECT_FALSE(next->IsDone()) << "once a load is done, the next is taken";
    EXPECT_EQ(Loading().Current(), next);

    World bare;
    log.Clear();
    const std::shared_ptr<SceneLoadOperation> none = SceneLoading::Of(bare).LoadSceneAsync("Arena");
    EXPECT_TRUE(none->IsDone() && none->Failed());
    EXPECT_EQ(log.CountExactly("SCENES: scene \"Arena\" not loaded: this world has no ContentLibrary "
                               "(world.AddSystem<ContentLibrary>(...))"),
              1);
}

// Every entity of a world, depth first, with what its pointer points at.
Lines Outline(const World& world) {
    Lines lines;
    auto visit = [&](auto& self, const Entity& entity, const std::string& path) -> void {
        std::string line = path;
        if (const LoadPointer* pointer = entity.GetComponent<LoadPointer>()) {
            line += " -> " + (pointer->target ? pointer->target->GetName() : std::string("null"));
        }
        lines.push_back(line);
        for (std::size_t i = 0; i < entity.GetChildCount(); ++i) {
            self(self, entity.GetChild(i), path + "/" + entity.GetChild(i).GetName());
        }
    };
    for (std::size_t i = 0; i < world.GetRootCount(); ++i) {
        visit(visit, world.GetRoot(i), world.GetRoot(i).GetName());
    }
    return lines;
}

TEST_F(SceneLoadingTest, ASceneBuiltOneEntityAFrameIsTheSceneLoadedAtOnce) {
    // References run forwards and backwards across the file, into a template instance and out
    // of it, so they are pointed frames after the entities they name were built.
    files.Add("templates/Post.json", R"({"kind": "template", "entity": {"name": "Post",
        "components": [{"type": "LoadPointer", "fields": {"target": "Post/Top/Flag"}}],
        "children": [{"name": "Top", "children": [{"name": "Flag"}]}]}})");
    files.Add("scenes/Linked.json", R"({"kind": "scene", "entities": [
        {"name": "First", "components": [{"type": "LoadPointer", "fields": {"target": "Last/Leaf"}}],
         "children": [{"name": "A", "children": [{"name": "A1"}, {"name": "A2"}]}, {"name": "B"}]},
        {"template": "templates/Post.json", "name": "Gate",
         "overrides": {"LoadPointer": {"target": "First/A/A2"}}},
        {"name": "Middle", "children": [{"name": "M1"}, {"name": "M2"}, {"name": "M3"}]},
        {"name": "Last", "children": [
          {"name": "Leaf", "components": [{"type": "LoadPointer", "fields": {"target": "Gate/Top/Flag"}}]}]}]})");

    World atOnce;
    ContentLibrary library(std::make_unique<MemoryContent>(files));
    const ProblemList problems = library.LoadScene("scenes/Linked.json", atOnce);
    ASSERT_TRUE(problems.Empty()) << problems.Text();

    Loading().entitiesPerFrame = 1;
    const std::shared_ptr<SceneLoadOperation> load = Loading().LoadSceneAsync("Linked");
    int frames = 0;
    while (!load->IsDone() && frames < 100) {
        world.Step();
        ++frames;
    }
    ASSERT_TRUE(load->IsDone());
    ASSERT_FALSE(load->Failed()) << load->Problems().Text();
    // Reading, 12 entries (the instance one of them), the references, letting it in.
    EXPECT_EQ(frames, 1 + 12 + 1 + 1);
    EXPECT_EQ(Outline(world), Outline(atOnce));
    EXPECT_EQ(Outline(world), (Lines{"First -> Leaf", "First/A", "First/A/A1", "First/A/A2", "First/B",
                                     "Gate -> A2", "Gate/Top", "Gate/Top/Flag", "Middle", "Middle/M1",
                                     "Middle/M2", "Middle/M3", "Last", "Last/Leaf -> Flag"}));
    EXPECT_EQ(world.Find("First")->GetComponent<LoadPointer>()->target.Get(), world.Find("Last/Leaf"));
    EXPECT_EQ(world.Find("Last/Leaf")->GetComponent<LoadPointer>()->target.Get(),
              world.Find("Gate/Top/Flag"));
    EXPECT_EQ(world.Find("Gate")->GetComponent<LoadPointer>()->target.Get(), world.Find("First/A/A2"));
}

} // namespace
} // namespace sky::platform
