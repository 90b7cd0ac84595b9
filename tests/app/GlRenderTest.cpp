// The window backend drawing real frames offscreen: what reaches the pixels for the clear
// colour, unlit and lit meshes, property blocks over shared materials, the camera's viewport,
// fog, the sun's shadows, lines, particles, world texts and the interface (fade groups, images,
// texts), and how a resolution request reaches the window and the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "OffscreenWindow.h"
#include "platform/backend/gl/FrameCapture.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/window/TtfGlyphRasterizer.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderSystem.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

constexpr int Width = 200;
constexpr int Height = 300;
const Color Sky{0.2f, 0.4f, 0.6f, 1.0f};

std::shared_ptr<Material> MakeMaterial(const char* shader, Color color) {
    auto material = std::make_shared<Material>();
    material->shader = shader;
    material->SetColor(Material::BaseColor, color);
    return material;
}

// The 8-bit value GL writes for a channel of 0..1.
int Byte(float channel) {
    return static_cast<int>(std::lround(channel * 255.0f));
}

::testing::AssertionResult IsColor(glm::u8vec4 pixel, Color expected, int tolerance = 2) {
    const int want[3] = {Byte(expected.r), Byte(expected.g), Byte(expected.b)};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(pixel[i] - want[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b)
                   << ") is not (" << want[0] << ", " << want[1] << ", " << want[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class GlFrame : public TestWorld {
protected:
    static void SetUpTestSuite() { window_ = testing::OpenOffscreenWindow(Width, Height, windowError_); }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        ASSERT_NE(window_, nullptr) << "no GL context on SDL's offscreen driver (" << windowError_
                                    << "); these tests need Mesa (libgl1-mesa-dri, libegl-mesa0)";
        window_->Resize(Width, Height, FullScreenMode::Windowed);
        std::string error;
        renderer = GlRenderer::Install(world, *window_, error, std::make_unique<TtfGlyphRasterizer>());
        ASSERT_NE(renderer, nullptr) << error;
        // A white sun straight down over a grey ambient: lit colours keep their hue.
        RenderSettings& scene = RenderSystem::Of(world).GetRenderSettings();
        scene.lightDirection = {0.0f, -1.0f, 0.0f};
        scene.lightColor = {0.6f, 0.6f, 0.6f, 1.0f};
        scene.ambientColor = {0.3f, 0.3f, 0.3f, 1.0f};
    }

    // A main camera at the origin looking along +z.
    Camera& AddCamera() {
        Entity& entity = world.CreateEntity("Main Camera");
        entity.SetTag("MainCamera");
        auto& camera = entity.AddComponent<Camera>();
        camera.backgroundColor = Sky;
        return camera;
    }

    MeshRenderer& AddMesh(const char* name, PrimitiveMesh mesh, glm::vec3 position,
                          std::shared_ptr<Material> material) {
        Entity& entity = world.CreateEntity(name);
        entity.GetTransform().SetPosition(position);
        auto& renderer = entity.AddComponent<MeshRenderer>();
        renderer.mesh = mesh;
        renderer.sharedMaterials = {std::move(material)};
        return renderer;
    }

    // A canvas laid out one reference pixel per screen pixel.
    Entity& AddCanvas() {
        Entity& hud = world.CreateEntity("HUD");
        hud.AddComponent<Canvas>().referenceResolution = {static_cast<float>(Width),
                                                          static_cast<float>(Height)};
        return hud;
    }

    // A child with a fixed-size rectangle centred on a point of the canvas (pixels from the
    // bottom-left).
    static Entity& AddWidget(Entity& parent, const char* name, glm::vec2 center, glm::vec2 size) {
        Entity& widget = parent.CreateChild(name);
        auto& layout = widget.AddComponent<RectLayout>();
        layout.anchorMin = layout.anchorMax = {0.0f, 0.0f};
        layout.anchoredPosition = center;
        layout.sizeDelta = size;
        return widget;
    }

    FramePixels DrawFrame() {
        world.Step();
        const Screen& screen = RenderSystem::Of(world).GetScreen();
        return CaptureFrame(screen.GetWidth(), screen.GetHeight());
    }

    static inline std::unique_ptr<GameWindow> window_;
    static inline std::string windowError_;
    GlRenderer* renderer = nullptr;
};

TEST_F(GlFrame, TheBackgroundFillsTheViewAndAnUnlitBoxShowsExactlyItsColour) {
    AddCamera();
    const Color red{0.9f, 0.1f, 0.1f, 1.0f};
    AddMesh("Crate", PrimitiveMesh::Box, {0.0f, 0.0f, 5.0f}, MakeMaterial("Unlit", red));

    const FramePixels frame = DrawFrame();
    ASSERT_EQ(frame.width, Width);
    ASSERT_EQ(frame.height, Height);
    EXPECT_TRUE(IsColor(frame.At(2, 2), Sky));
    EXPECT_TRUE(IsColor(frame.At(Width - 3, Height - 3), Sky));
    EXPECT_TRUE(IsColor(frame.At(Width / 2, Height / 2), red));
    EXPECT_EQ(renderer->CamerasDrawn(), 1);
}

TEST_F(GlFrame, LitSurfacesKeepTheirHueAndAreBrighterWhereTheSunFallsOnThem) {
    AddCamera();
    const Color orange{0.8f, 0.4f, 0.2f, 1.0f};
    // A big sphere: its upper part faces the sun (straight down), its lower part faces away.
    AddMesh("Ball", PrimitiveMesh::Sphere, {0.0f, 0.0f, 2.0f}, MakeMaterial("Lit", orange));

    const FramePixels frame = DrawFrame();
    const glm::u8vec4 top = frame.At(Width / 2, Height / 2 + 30);
    const glm::u8vec4 bottom = frame.At(Width / 2, Height / 2 - 30);
    EXPECT_GT(top.r, bottom.r + 20) << "the sunny side is brighter";
    // Ambient alone on the underside: exactly the material times the ambient grey.
    EXPECT_TRUE(IsColor(bottom, {0.8f * 0.3f, 0.4f * 0.3f, 0.2f * 0.3f, 1.0f}));
    for (const glm::u8vec4 pixel : {top, bottom}) {
        EXPECT_NEAR(pixel.r / static_cast<float>(pixel.g), 2.0f, 0.1f);
        EXPECT_NEAR(pixel.g / static_cast<float>(pixel.b), 2.0f, 0.15f);
    }
}

TEST_F(GlFrame, APropertyBlockTintsOneRendererWhileTheOtherShowsTheSharedMaterial) {
    AddCamera();
    const Color green{0.1f, 0.8f, 0.2f, 1.0f};
    const Color blue{0.1f, 0.2f, 0.9f, 1.0f};
    const auto shared = MakeMaterial("Unlit", green);
    AddMesh("Left", PrimitiveMesh::Box, {-1.5f, 0.0f, 5.0f}, shared);
    MeshRenderer& right = AddMesh("Right", PrimitiveMesh::Box, {1.5f, 0.0f, 5.0f}, shared);
    MaterialPropertyBlock block;
    block.SetColor(Material::BaseColor, blue);
    right.SetPropertyBlock(block, 0);

    const FramePixels frame = DrawFrame();
    const glm::vec3 leftPoint = Camera::Main(world)->WorldToScreenPoint({-1.5f, 0.0f, 5.0f});
    const glm::vec3 rightPoint = Camera::Main(world)->WorldToScreenPoint({1.5f, 0.0f, 5.0f});
    EXPECT_TRUE(IsColor(frame.At(static_cast<int>(leftPoint.x), static_cast<int>(leftPoint.y)), green));
    EXPECT_TRUE(IsColor(frame.At(static_cast<int>(rightPoint.x), static_cast<int>(rightPoint.y)), blue));
    EXPECT_EQ(shared->GetColor(Material::BaseColor), green) << "the shared material is untouched";
    EXPECT_EQ(renderer->Meshes().DrawCount(), 1) << "both boxes share one instanced draw";
}

TEST_F(GlFrame, ASeeThroughMeshBlendsOverWhatIsBehindIt) {
    AddCamera();
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    AddMesh("Wall", PrimitiveMesh::Box, {0.0f, 0.0f, 8.0f}, MakeMaterial("Unlit", red))
        .GetTransform()
        .SetLocalScale({20.0f, 20.0f, 1.0f});
    AddMesh("Glass", PrimitiveMesh::Box, {0.0f, 0.0f, 4.0f}, MakeMaterial("Unlit", {0.0f, 0.0f, 1.0f, 0.5f}));

    const FramePixels frame = DrawFrame();
    EXPECT_TRUE(IsColor(frame.At(Width / 2, Height / 2), {0.5f, 0.0f, 0.5f, 1.0f}));
    EXPECT_TRUE(IsColor(frame.At(5, 5), red));
}

TEST_F(GlFrame, TheCameraDrawsOnlyIntoItsViewportRectangle) {
    Camera& camera = AddCamera();
    camera.rect = {0.5f, 0.0f, 0.5f, 1.0f};

    const FramePixels frame = DrawFrame();
    EXPECT_TRUE(IsColor(frame.At(Width / 4, Height / 2), Color::FromVec4(GlRenderer::NoCameraColor)));
    EXPECT_TRUE(IsColor(frame.At(3 * Width / 4, Height / 2), Sky));
}

TEST_F(GlFrame, FogTurnsFarThingsTowardsTheFogColour) {
    AddCamera();
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    MeshRenderer& wall =
        AddMesh("Wall", PrimitiveMesh::Box, {0.0f, 0.0f, 60.0f}, MakeMaterial("Unlit", white));
    wall.GetTransform().SetLocalScale({40.0f, 40.0f, 1.0f});
    RenderSettings& scene = RenderSystem::Of(world).GetRenderSettings();
    scene.fogColor = {0.5f, 0.0f, 0.5f, 1.0f};
    scene.fogDensity = 0.02f;

    EXPECT_TRUE(IsColor(DrawFrame().At(Width / 2, Height / 2), white)) << "fog is off by default";
    scene.fog = true;
    // exp(-(0.02 * 59.5)^2) of the wall is left: about a quarter.
    const float left = std::exp(-std::pow(0.02f * 59.5f, 2.0f));
    EXPECT_TRUE(IsColor(DrawFrame().At(Width / 2, Height / 2),
                        {0.5f + 0.5f * left, left, 0.5f + 0.5f * left, 1.0f}, 3));
}

TEST_F(GlFrame, FogOnABigGroundFollowsEachPixelsOwnDistance) {
    Camera& camera = AddCamera();
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    // Two triangles 200 units long under the camera: their corners are all far away, so fog
    // worked out at the corners only would cover the near ground too.
    AddMesh("Ground", PrimitiveMesh::Plane, {0.0f, -1.0f, 100.0f}, MakeMaterial("Unlit", white))
        .GetTransform()
        .SetLocalScale({20.0f, 1.0f, 20.0f});
    RenderSettings& scene = RenderSystem::Of(world).GetRenderSettings();
    scene.fog = true;
    scene.fogColor = {0.5f, 0.0f, 0.5f, 1.0f};
    scene.fogDensity = 0.05f;

    const FramePixels frame = DrawFrame();
    // Rows from the ground just ahead (a couple of units) to near the horizon (about 30).
    for (const int row : {10, 60, 110, 140}) {
        SCOPED_TRACE(row);
        const Ray ray = camera.ScreenPointToRay({Width / 2 + 0.5f, row + 0.5f, 0.0f});
        const glm::vec3 ground = ray.origin + ray.direction * ((-1.0f - ray.origin.y) / ray.direction.y);
        const float fogged = scene.fogDensity * glm::length(ground - camera.GetTransform().GetPosition());
        const float left = std::exp(-fogged * fogged);
        EXPECT_TRUE(
            IsColor(frame.At(Width / 2, row), {0.5f + 0.5f * left, left, 0.5f + 0.5f * left, 1.0f}, 3));
    }
}

TEST_F(GlFrame, TheSunsShadowDarkensTheGroundBehindABoxOnlyWithinTheShadowDistance) {
    Camera& camera = AddCamera();
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    AddMesh("Ground", PrimitiveMesh::Plane, {0.0f, -2.0f, 10.0f}, MakeMaterial("Lit", white))
        .GetTransform()
        .SetLocalScale({4.0f, 1.0f, 4.0f});
    // A box floating a unit and a half over the ground, as the sections float over the water.
    AddMesh("Crate", PrimitiveMesh::Box, {0.0f, -1.0f, 6.0f}, MakeMaterial("Lit", white));
    // The sun falls at 45 degrees along +z: the box's shadow lies on the ground from z 6 to 8.
    RenderSettings& scene = RenderSystem::Of(world).GetRenderSettings();
    scene.lightDirection = {0.0f, -1.0f, 1.0f};
    QualitySettings& quality = RenderSystem::Of(world).GetQuality();
    const auto pixelOf = [&camera](glm::vec3 point) {
        const glm::vec3 screen = camera.WorldToScreenPoint(point);
        return glm::ivec2(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    // Seen from the camera the box hides the far part of its shadow; this part shows under it.
    const glm::ivec2 shaded = pixelOf({0.0f, -2.0f, 6.5f});
    const glm::ivec2 open = pixelOf({2.5f, -2.0f, 6.5f});
    // Lit ground facing up: ambient plus the sun at 45 degrees; in the shadow ambient alone.
    const float sunlit = 0.3f + 0.6f * std::sqrt(0.5f);
    const Color ambient{0.3f, 0.3f, 0.3f, 1.0f};
    const Color lit{sunlit, sunlit, sunlit, 1.0f};

    quality.shadowDistance = 150.0f;
    const FramePixels shadowed = DrawFrame();
    EXPECT_TRUE(renderer->DrewShadows());
    EXPECT_TRUE(IsColor(shadowed.At(shaded.x, shaded.y), ambient, 3)) << "the ground behind the box";
    EXPECT_TRUE(IsColor(shadowed.At(open.x, open.y), lit, 3)) << "open ground beside it, no acne";
    // The box's own top faces the sun and nothing is over it.
    const glm::ivec2 top = pixelOf({0.0f, -0.5f, 5.8f});
    EXPECT_TRUE(IsColor(shadowed.At(top.x, top.y), lit, 3)) << "the floating box's top, no acne";

    quality.shadowDistance = 0.0f;
    const FramePixels plain = DrawFrame();
    EXPECT_FALSE(renderer->DrewShadows());
    EXPECT_TRUE(IsColor(plain.At(shaded.x, shaded.y), lit, 3)) << "distance 0 draws no shadow";
}

// Casters that stay put are kept in the map from frame to frame; one that moves, stops or goes
// away must take its shadow with it, and the one left standing keeps its own.
TEST_F(GlFrame, AShadowFollowsABoxThatMovesStopsOrGoesWhileTheStillOneKeepsItsOwn) {
    Camera& camera = AddCamera();
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    AddMesh("Ground", PrimitiveMesh::Plane, {0.0f, -2.0f, 10.0f}, MakeMaterial("Lit", white))
        .GetTransform()
        .SetLocalScale({4.0f, 1.0f, 4.0f});
    MeshRenderer& still =
        AddMesh("Still", PrimitiveMesh::Box, {-2.5f, -1.0f, 6.0f}, MakeMaterial("Lit", white));
    MeshRenderer& mover =
        AddMesh("Mover", PrimitiveMesh::Box, {0.0f, -1.0f, 6.0f}, MakeMaterial("Lit", white));
    RenderSystem::Of(world).GetRenderSettings().lightDirection = {0.0f, -1.0f, 1.0f};
    RenderSystem::Of(world).GetQuality().shadowDistance = 150.0f;
    // On the ground behind each place a box can stand (as in the test above).
    const auto behind = [&camera](float x) {
        const glm::vec3 screen = camera.WorldToScreenPoint({x, -2.0f, 6.5f});
        return glm::ivec2(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    const float sunlit = 0.3f + 0.6f * std::sqrt(0.5f);
    const Color ambient{0.3f, 0.3f, 0.3f, 1.0f};
    const Color lit{sunlit, sunlit, sunlit, 1.0f};
    const auto expectShadows = [&](const FramePixels& frame, bool left, bool middle, bool right) {
        EXPECT_TRUE(IsColor(frame.At(behind(-2.5f).x, behind(-2.5f).y), left ? ambient : lit, 3)) << "left";
        EXPECT_TRUE(IsColor(frame.At(behind(0.0f).x, behind(0.0f).y), middle ? ambient : lit, 3)) << "middle";
        EXPECT_TRUE(IsColor(frame.At(behind(2.5f).x, behind(2.5f).y), right ? ambient : lit, 3)) << "right";
    };

    // Frames enough (over half a second's) for what stands still to settle into the kept layer.
    for (int frame = 0; frame < 40; ++frame) {
        DrawFrame();
    }
    {
        SCOPED_TRACE("both standing");
        expectShadows(DrawFrame(), true, true, false);
    }
    // Back and forth on consecutive frames: each frame must take back the last one's shadow.
    for (const float x : {2.5f, 0.0f, 2.5f}) {
        SCOPED_TRACE(x);
        mover.GetTransform().SetPosition({x, -1.0f, 6.0f});
        expectShadows(DrawFrame(), true, x == 0.0f, x == 2.5f);
    }
    {
        SCOPED_TRACE("the mover stopped there, long enough to settle");
        for (int frame = 0; frame < 40; ++frame) {
            expectShadows(DrawFrame(), true, false, true);
        }
    }
    still.GetEntity().SetActive(false);
    {
        SCOPED_TRACE("the still one went away");
        expectShadows(DrawFrame(), false, false, true);
    }
    mover.GetTransform().SetPosition({0.0f, -1.0f, 6.0f});
    {
        SCOPED_TRACE("the mover came back");
        expectShadows(DrawFrame(), false, true, false);
        expectShadows(DrawFrame(), false, true, false);
    }
}

// Receivers no shadow can reach skip the map, and a large one is drawn in pieces that read it
// only where a shadow may fall: the frame must be the one every receiver reading the map draws.
TEST_F(GlFrame, ReceiversLeftUnreadShadeExactlyAsReadingTheMapWould) {
    Camera& camera = AddCamera();
    camera.GetTransform().SetPosition({0.0f, 6.0f, -4.0f});
    camera.GetTransform().SetEulerAngles({40.0f, 0.0f, 0.0f});
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    AddMesh("Ground", PrimitiveMesh::Box, {0.0f, -2.5f, 10.0f}, MakeMaterial("Lit", white))
        .GetTransform()
        .SetLocalScale({40.0f, 1.0f, 40.0f});
    AddMesh("Crate", PrimitiveMesh::Box, {-1.0f, -1.0f, 6.0f}, MakeMaterial("Lit", white));
    AddMesh("Ball", PrimitiveMesh::Sphere, {1.5f, -1.5f, 9.0f},
            MakeMaterial("Lit", {0.9f, 0.5f, 0.2f, 1.0f}));
    // Far from every other caster's shadow: drawn without reading the map.
    AddMesh("Post", PrimitiveMesh::Box, {-5.0f, -1.5f, 14.0f}, MakeMaterial("Lit", {0.3f, 0.8f, 0.4f, 1.0f}))
        .GetTransform()
        .SetLocalScale({0.5f, 1.0f, 0.5f});
    RenderSystem::Of(world).GetRenderSettings().lightDirection = {0.3f, -1.0f, 0.6f};
    RenderSystem::Of(world).GetQuality().shadowDistance = 150.0f;
    MeshPass& meshes = renderer->Meshes();

    meshes.SetSkipUnreachedShadows(false);
    const FramePixels everyRead = DrawFrame();
    EXPECT_EQ(meshes.SunlitCount(), 0u);
    meshes.SetSkipUnreachedShadows(true);
    const FramePixels skipping = DrawFrame();
    EXPECT_GE(meshes.SunlitCount(), 1u) << "the post";
    EXPECT_EQ(meshes.PiecedCount(), 1u) << "the ground";

    // The frame has shadows to keep: the ground behind the crate is darker than open ground.
    const glm::vec3 behind = camera.WorldToScreenPoint({-0.7f, -2.0f, 7.2f});
    const glm::vec3 open = camera.WorldToScreenPoint({4.0f, -2.0f, 5.0f});
    EXPECT_LT(skipping.At(static_cast<int>(behind.x), static_cast<int>(behind.y)).g,
              skipping.At(static_cast<int>(open.x), static_cast<int>(open.y)).g);
    int differing = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            differing += everyRead.At(x, y) != skipping.At(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(GlFrame, LinesParticlesAndWorldTextsDrawInTheScene) {
    AddCamera();
    auto& line = world.CreateEntity("Aim").AddComponent<LineRenderer>();
    line.positions = {{-10.0f, -2.0f, 5.0f}, {10.0f, -2.0f, 5.0f}};
    line.width = 0.5f;
    line.color = {1.0f, 1.0f, 0.0f, 1.0f};
    Entity& sparks = world.CreateEntity("Sparks");
    sparks.GetTransform().SetPosition({-1.0f, 1.5f, 5.0f});
    auto& burst = sparks.AddComponent<ParticleSystem>();
    burst.startColor = {1.0f, 0.0f, 1.0f, 1.0f};
    burst.duration = 100.0f;
    Entity& title = world.CreateEntity("Title");
    title.GetTransform().SetPosition({1.2f, 1.5f, 5.0f});
    auto& label = title.AddComponent<WorldText>();
    label.text = "HI";
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};

    const FramePixels frame = DrawFrame();
    const Camera& camera = *Camera::Main(world);
    const glm::vec3 onLine = camera.WorldToScreenPoint({0.0f, -2.0f, 5.0f});
    EXPECT_TRUE(IsColor(frame.At(static_cast<int>(onLine.x), static_cast<int>(onLine.y)), line.color));

    // Count the pixels of each colour in the square around a point of the world.
    const auto countAround = [&](glm::vec3 world, Color color) {
        const glm::vec3 at = camera.WorldToScreenPoint(world);
        int count = 0;
        for (int y = static_cast<int>(at.y) - 20; y <= static_cast<int>(at.y) + 20; ++y) {
            for (int x = static_cast<int>(at.x) - 20; x <= static_cast<int>(at.x) + 20; ++x) {
                count += IsColor(frame.At(x, y), color, 8) ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(countAround({-1.0f, 1.5f, 5.0f}, burst.startColor), 0) << "the burst shows at its start";
    EXPECT_GT(countAround({1.2f, 1.5f, 5.0f}, label.color), 20) << "the label's letters are drawn";
}

TEST_F(GlFrame, AFadeGroupScalesAnImageFromNothingToFull) {
    AddCamera();
    Entity& hud = AddCanvas();
    auto& fade = hud.AddComponent<FadeGroup>();
    Entity& panel = AddWidget(hud, "Panel", {100.0f, 150.0f}, {80.0f, 80.0f});
    panel.AddComponent<Image>().color = {1.0f, 1.0f, 1.0f, 1.0f};

    const struct {
        float alpha;
        Color expected;
    } rows[] = {
        {0.0f, Sky},
        {1.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
        {0.5f, {0.6f, 0.7f, 0.8f, 1.0f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.alpha);
        fade.alpha = row.alpha;
        const FramePixels frame = DrawFrame();
        EXPECT_TRUE(IsColor(frame.At(100, 150), row.expected));
        EXPECT_TRUE(IsColor(frame.At(100, 195), Sky)) << "nothing outside the image's rectangle";
        EXPECT_EQ(renderer->Interface().WidgetsDrawn(), row.alpha > 0.0f ? 1 : 0);
    }
}

TEST_F(GlFrame, AnImageFillsPartOfItsRectangleTheWayItsMethodSays) {
    AddCamera();
    Entity& hud = AddCanvas();
    auto& bar = AddWidget(hud, "Bar", {100.0f, 150.0f}, {100.0f, 100.0f}).AddComponent<Image>();
    bar.SetFillAmount(0.25f);
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};

    const struct {
        FillMethod method;
        glm::ivec2 filled;
        glm::ivec2 empty;
    } rows[] = {
        {FillMethod::Horizontal, {60, 150}, {140, 150}},
        {FillMethod::Vertical, {100, 110}, {100, 190}},
        // A quarter turn clockwise from the top: the top-right quarter.
        {FillMethod::Radial360, {130, 180}, {70, 180}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.method));
        bar.fillMethod = row.method;
        const FramePixels frame = DrawFrame();
        EXPECT_TRUE(IsColor(frame.At(row.filled.x, row.filled.y), white));
        EXPECT_TRUE(IsColor(frame.At(row.empty.x, row.empty.y), Sky));
    }
}

// A PNG of `width` x 1 texels, each opaque white or clear.
std::string OneRowPng(std::initializer_list<bool> opaque) {
    std::vector<std::uint8_t> rgba;
    for (const bool on : opaque) {
        rgba.insert(rgba.end(), {255, 255, 255, static_cast<std::uint8_t>(on ? 255 : 0)});
    }
    std::string png;
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
    };
    const int width = static_cast<int>(opaque.size());
    EXPECT_NE(stbi_write_png_to_func(append, &png, width, 1, 4, rgba.data(), width * 4), 0);
    return png;
}

TEST_F(GlFrame, AnImageDrawsItsSpriteTintedWhileABadSpriteDrawsPlainWithOneErrorNamingIt) {
    AddCamera();
    auto content = std::make_unique<MemoryContent>();
    content->Add("sprites/Half.png", OneRowPng({true, false}));
    content->Add("sprites/Broken.png", "not a picture at all");
    world.AddSystem<ContentLibrary>(std::move(content));
    Entity& hud = AddCanvas();
    auto& image = AddWidget(hud, "Icon", {100.0f, 150.0f}, {100.0f, 100.0f}).AddComponent<Image>();
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    image.color = red;

    image.sprite = "sprites/Half.png";
    FramePixels frame = DrawFrame();
    EXPECT_TRUE(IsColor(frame.At(60, 150), red)) << "the opaque texel, tinted";
    EXPECT_TRUE(IsColor(frame.At(140, 150), Sky)) << "the clear texel shows what is behind";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    const struct {
        const char* sprite;
        const char* why;
    } bad[] = {
        {"sprites/Gone.png", "sprites/Gone.png: sprite \"sprites/Gone.png\": no such file"},
        {"sprites/Broken.png", "sprites/Broken.png: sprite \"sprites/Broken.png\": not a PNG picture"},
        {"../Outside.png", "sprite \"../Outside.png\": not a path inside the content folder"},
    };
    for (const auto& row : bad) {
        SCOPED_TRACE(row.sprite);
        log.Clear();
        image.sprite = row.sprite;
        DrawFrame();
        frame = DrawFrame();
        EXPECT_TRUE(IsColor(frame.At(60, 150), red));
        EXPECT_TRUE(IsColor(frame.At(140, 150), red)) << "drawn as the plain rectangle of its colour";
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << "one error over two frames";
        EXPECT_TRUE(log.Contains(row.why)) << log.Lines().front().text;
    }
}

TEST_F(GlFrame, EachWidgetBlendsByItsOwnTintWhateverWasDrawnBeforeIt) {
    AddCamera();
    Entity& hud = AddCanvas();
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    // Drawn in child order: opaque, see-through over it, opaque again, then a text over that.
    AddWidget(hud, "Opaque", {50.0f, 150.0f}, {60.0f, 60.0f}).AddComponent<Image>().color = red;
    AddWidget(hud, "Glass", {90.0f, 150.0f}, {60.0f, 60.0f}).AddComponent<Image>().color = {0.0f, 0.0f, 1.0f,
                                                                                            0.5f};
    Entity& plate = AddWidget(hud, "Plate", {100.0f, 60.0f}, {120.0f, 60.0f});
    plate.AddComponent<Image>().color = red;
    auto& label = AddWidget(hud, "Label", {100.0f, 60.0f}, {120.0f, 60.0f}).AddComponent<Text>();
    label.text = "HI";
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};

    const FramePixels frame = DrawFrame();
    const struct {
        const char* where;
        glm::ivec2 pixel;
        Color expected;
    } rows[] = {
        {"opaque alone", {30, 150}, red},
        {"glass over the opaque image", {70, 150}, {0.5f, 0.0f, 0.5f, 1.0f}},
        {"glass over the sky", {110, 150}, {0.1f, 0.2f, 0.8f, 1.0f}},
        {"the plate beside the label's letters", {45, 60}, red},
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(IsColor(frame.At(row.pixel.x, row.pixel.y), row.expected)) << row.where;
    }
    // The letters are the same over the opaque plate as over the sky: the clear texels around
    // them blend away instead of filling each glyph's box.
    const auto countLetterPixels = [](const FramePixels& shown) {
        int count = 0;
        for (int y = 30; y < 90; ++y) {
            for (int x = 40; x < 160; ++x) {
                const glm::u8vec4 pixel = shown.At(x, y);
                count += pixel.g > 200 && pixel.b > 200 ? 1 : 0;
            }
        }
        return count;
    };
    const int overPlate = countLetterPixels(frame);
    plate.SetActive(false);
    const int overSky = countLetterPixels(DrawFrame());
    EXPECT_GT(overSky, 50) << "the label's letters are drawn";
    EXPECT_NEAR(overPlate, overSky, overSky / 4);
}

TEST_F(GlFrame, ATextDrawsItsLettersInsideItsRectangleOnly) {
    AddCamera();
    Entity& hud = AddCanvas();
    auto& text = AddWidget(hud, "Score", {100.0f, 150.0f}, {160.0f, 60.0f}).AddComponent<Text>();
    text.text = "SCORES";
    text.fontSize = 32;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};

    const auto countLetterPixels = [](const FramePixels& frame, bool inside) {
        int count = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const bool inRect = x >= 20 && x < 180 && y >= 120 && y < 180;
                // Anything lighter than the sky's own channels is a letter's pixel.
                count += (inRect == inside && frame.At(x, y).r > Byte(Sky.r) + 30) ? 1 : 0;
            }
        }
        return count;
    };
    FramePixels frame = DrawFrame();
    EXPECT_GT(countLetterPixels(frame, true), 200);
    EXPECT_EQ(countLetterPixels(frame, false), 0);
    const std::size_t glyphs = renderer->Glyphs().GlyphCount();
    EXPECT_EQ(glyphs, 5u) << "six letters, five glyphs: S is rendered once";

    // The same text next frame renders no glyph again; a changed one only the glyphs it adds.
    DrawFrame();
    EXPECT_EQ(renderer->Glyphs().GlyphCount(), glyphs);
    text.text = "SCORE 5";
    DrawFrame();
    EXPECT_EQ(renderer->Glyphs().GlyphCount(), glyphs + 2) << "a space and a 5";
    text.text = "";
    frame = DrawFrame();
    EXPECT_EQ(countLetterPixels(frame, true), 0) << "an empty text draws nothing";
}

TEST_F(GlFrame, AResolutionRequestResizesTheWindowAndTheScreenReportsWhatItGot) {
    AddCamera();
    Screen& screen = RenderSystem::Of(world).GetScreen();
    ASSERT_EQ(screen.GetWidth(), Width) << "installing tells the screen the drawable's size";
    EXPECT_EQ(screen.GetMode(), FullScreenMode::Windowed);

    screen.SetResolution(120, 160, FullScreenMode::Windowed);
    const FramePixels frame = DrawFrame();
    EXPECT_FALSE(screen.PendingRequest().has_value());
    EXPECT_EQ(screen.GetWidth(), 120);
    EXPECT_EQ(screen.GetHeight(), 160);
    EXPECT_EQ(window_->DrawableSize(), glm::ivec2(120, 160));
    EXPECT_TRUE(IsColor(frame.At(119, 159), Sky)) << "the camera fills the new screen";
}

} // namespace
} // namespace sky::platform
