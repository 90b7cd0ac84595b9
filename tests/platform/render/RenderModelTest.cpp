// The render model as a backend sees it: the screen and its resolution requests, what is live
// to draw, the scene's fog and quality, the device's memory, and the forced collection call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/GarbageCollector.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Stands in for the window: records what it could draw each frame and grants resolution
// requests only when told to, as a real window does once its drawable has been resized.
class RecordingBackend final : public RenderBackend {
public:
    // Lists the names of the renderers that are live this frame, then deals with a pending
    // resolution request. Drawing comes first, so a granted size takes effect only after the frame
    // has been recorded.
    void DrawFrame(World& world) override {
        RenderSystem& render = RenderSystem::Of(world);
        std::vector<std::string> names;
        render.Renderers().ForEach([&](MeshRenderer& r) { names.push_back(r.GetName()); });
        drawn.push_back(names);
        if (grantRequests) {
            // A request is taken only while the flag is set, so one that is not granted stays
            // pending for a later frame. SetSize is the call that changes the screen; without it
            // the request would be used up with no effect.
            if (const auto request = render.GetScreen().TakeRequest()) {
                render.GetScreen().SetSize(request->width, request->height, request->mode);
            }
        }
    }

    std::vector<std::vector<std::string>> drawn;
    bool grantRequests = false;
};

class RenderModel : public TestWorld {
protected:
    // References are initialised in the order they are declared, so render must stay above screen,
    // which is read from it.
    RenderSystem& render = RenderSystem::Of(world);
    Screen& screen = render.GetScreen();
};

TEST_F(RenderModel, AResolutionRequestIsRecordedAndHeadlessGrantsItAtTheRenderStep) {
    EXPECT_EQ(screen.GetWidth(), 720);
    EXPECT_EQ(screen.GetHeight(), 1280);

    screen.SetResolution(540, 1170, FullScreenMode::FullScreenWindow);
    ASSERT_TRUE(screen.PendingRequest().has_value());
    EXPECT_EQ(*screen.PendingRequest(), (ResolutionRequest{540, 1170, FullScreenMode::FullScreenWindow}));
    EXPECT_EQ(screen.RequestCount(), 1);
    EXPECT_EQ(screen.GetWidth(), 720) << "the size changes only when the request is honoured";

    // No backend has been set, so the step itself grants the request and clears it.
    world.Step();
    EXPECT_EQ(screen.GetWidth(), 540);
    EXPECT_EQ(screen.GetHeight(), 1170);
    EXPECT_FALSE(screen.PendingRequest().has_value());
}

TEST_F(RenderModel, ABadResolutionIsRefusedAndLosesNothing) {
    screen.SetResolution(540, 1170, FullScreenMode::Windowed);
    // A good request is already waiting when the two bad ones arrive. Afterwards the count is
    // still 1 and the waiting request is still 540 x 1170, so a refusal neither counts nor
    // overwrites.
    screen.SetResolution(0, 1170, FullScreenMode::Windowed);
    screen.SetResolution(540, -2, FullScreenMode::Windowed);
    EXPECT_EQ(log.CountExactly("SCREEN: resolution 0 x 1170 refused: both sides must be at least 1 pixel"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(screen.RequestCount(), 1);
    EXPECT_EQ(*screen.PendingRequest(), (ResolutionRequest{540, 1170, FullScreenMode::Windowed}));
}

TEST_F(RenderModel, ABackendSeesWhatIsLiveAndHonoursRequestsInItsOwnTime) {
    auto owned = std::make_unique<RecordingBackend>();
    // Ownership moves to the render model on the next line, so the reference for reading the
    // recorded frames is taken first.
    RecordingBackend& backend = *owned;
    render.SetBackend(std::move(owned));

    Entity& ground = world.CreateEntity("Ground");
    ground.AddComponent<MeshRenderer>();
    Entity& water = world.CreateEntity("Water");
    water.AddComponent<MeshRenderer>();
    Entity& prop = world.CreateEntity("Prop");
    // Prop and Shed cover the two ways of not being live: an inactive entity, and a disabled
    // renderer on an active one. Neither may appear in the first frame.
    prop.SetActive(false);
    prop.AddComponent<MeshRenderer>();
    Entity& shed = world.CreateEntity("Shed");
    shed.AddComponent<MeshRenderer>().SetEnabled(false);
    world.Step();

    water.SetActive(false);
    prop.SetActive(true);
    world.Destroy(ground);
    world.Step(); // the destroy happens at the end of this frame, after drawing
    world.Step();

    ASSERT_EQ(backend.drawn.size(), 3u);
    EXPECT_EQ(backend.drawn[0], (std::vector<std::string>{"Ground", "Water"}));
    // Water has gone and Prop has arrived, but Ground is still drawn, because its destruction is
    // carried out only after this frame's drawing. It is missing from the third frame.
    EXPECT_EQ(backend.drawn[1], (std::vector<std::string>{"Ground", "Prop"}));
    EXPECT_EQ(backend.drawn[2], (std::vector<std::string>{"Prop"}));
    EXPECT_EQ(render.FramesRendered(), 3);

    screen.SetResolution(360, 640, FullScreenMode::FullScreenWindow);
    world.Step();
    EXPECT_EQ(screen.GetWidth(), 720) << "with a backend, only the backend grants requests";
    backend.grantRequests = true;
    // The request made before the previous step was left pending, so it is granted now without
    // being asked for again.
    world.Step();
    EXPECT_EQ(screen.GetWidth(), 360);
}

TEST_F(RenderModel, LinesGiveWorldPointsInEitherSpace) {
    Entity& gun = world.CreateEntity("Gun");
    gun.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    gun.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    auto& laser = gun.AddComponent<LineRenderer>();
    laser.useWorldSpace = false;
    // The count comes first because a point can be set only if its index is below it. Point 0 is
    // never set and stays at the origin.
    laser.SetPositionCount(2);
    laser.SetPosition(1, {-4.0f, 0.0f, 0.0f});

    EXPECT_EQ(laser.GetPositionCount(), 2);
    EXPECT_EQ(laser.GetPosition(0), glm::vec3(0.0f));
    // The local point (-4, 0, 0) turns into (0, 0, 4), and adding the gun's position (1, 2, 3)
    // gives (1, 2, 7).
    const glm::vec3 end = laser.GetWorldPosition(1);
    // Local -x is world +z after a quarter turn about y.
    EXPECT_NEAR(end.x, 1.0f, 1e-5f);
    EXPECT_NEAR(end.y, 2.0f, 1e-5f);
    EXPECT_NEAR(end.z, 7.0f, 1e-5f);
    laser.useWorldSpace = true;
    // The stored point is unchanged. The flag decides at reading time whether the transform is
    // applied, so the same point now comes back as it was set.
    EXPECT_EQ(laser.GetWorldPosition(1), (glm::vec3{-4.0f, 0.0f, 0.0f}));

    // Two points means indices 0 and 1. The bad index and the negative count each log an error,
    // and the line keeps its two points.
    laser.SetPosition(2, {1.0f, 1.0f, 1.0f});
    laser.SetPositionCount(-1);
    EXPECT_EQ(log.CountExactly("RENDER: [Gun] line has no point 2 (2 points)"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(laser.GetPositionCount(), 2);
    EXPECT_EQ(RenderSystem::Of(world).Lines().Size(), 1u);
}

TEST_F(RenderModel, QualityFogAndDeviceMemoryAreReachableFromTheWorld) {
    EXPECT_EQ(render.GetGraphicsMemorySize(), RenderSystem::DefaultGraphicsMemorySize);
    // 512 is below the limit of 1024 tested next, so the branch that turns shadows off is taken.
    render.SetGraphicsMemorySize(512);
    // What the game manager does on a small device.
    if (RenderSystem::Of(world).GetGraphicsMemorySize() < 1024) {
        RenderSystem::Of(world).GetQuality().shadowDistance = 0.0f;
    }
    EXPECT_EQ(render.GetQuality().shadowDistance, 0.0f);

    // The settings are held by reference, so what is written here is seen through the fixture's
    // own render below.
    RenderSettings& scene = RenderSystem::Of(world).GetRenderSettings();
    scene.fog = true;
    scene.fogColor = {0.2f, 0.4f, 0.8f, 1.0f};
    EXPECT_TRUE(render.GetRenderSettings().fog);
    EXPECT_EQ(&RenderSystem::Of(world), &render) << "one render model per world";
}

TEST_F(RenderModel, ForcedCollectionsAreCounted) {
    // The count is static and not part of a world, so it starts at zero here only because it is
    // reset between tests.
    EXPECT_EQ(GarbageCollector::CollectCount(), 0) << "fixtures start from a fresh program";
    GarbageCollector::Collect();
    GarbageCollector::Collect();
    EXPECT_EQ(GarbageCollector::CollectCount(), 2);
}

TEST_F(RenderModel, RenderComponentsAreFoundByNameWithTheFieldsScenesSet) {
    // The registry is global. Registering here keeps the lookups from depending on what other
    // tests have run.
    RegisterRenderTypes();
    const struct {
        const char* type;
        std::vector<std::string> fields;
    } rows[] = {
        {"MeshRenderer", {"mesh", "sharedMaterials"}},
        {"Camera", {"fieldOfView", "nearClipPlane", "farClipPlane", "rect", "backgroundColor", "depth"}},
        {"LineRenderer", {"positions", "useWorldSpace", "width", "color", "material"}},
        {"ParticleSystem", {"duration", "looping", "playOnAwake", "burstCount", "startColor", "material"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        const TypeDescriptor* type = TypeRegistry::Global().Find(row.type);
        // A missing type ends the test, since the pointer is used next. A missing field is only
        // noted, so one run names every field that is absent.
        ASSERT_NE(type, nullptr);
        for (const std::string& field : row.fields) {
            EXPECT_NE(type->FindField(field), nullptr) << field;
        }
    }
    const FieldType& materials =
        *TypeRegistry::Global().Find("MeshRenderer")->FindField("sharedMaterials")->type;
    // The element type is read next and has meaning only for an array. Each element is an asset
    // whose record describes the material's own fields, colors among them.
    ASSERT_EQ(materials.kind, FieldKind::Array);
    EXPECT_EQ(materials.element->kind, FieldKind::Asset);
    EXPECT_NE(materials.element->record().FindField("colors"), nullptr);
}

} // namespace
} // namespace sky::platform
