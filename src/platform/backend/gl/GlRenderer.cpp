// The frame's order: screen in step with the surface, a clear, the meshes gathered once, each
// camera's view drawn into its viewport, then the interface over the whole screen.
#include "platform/backend/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/backend/gl/GlClipSpace.h"
#include "platform/backend/gl/RenderSurface.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/PixelRect.h"
#include "platform/render/RenderSystem.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/ui/UiSystem.h"

namespace sky::platform {

namespace {

// Cameras a scene uses at once, before the list first grows.
constexpr std::size_t CameraCapacity = 8;

} // namespace

// The passes are handed memberError_ while they are being built, which works because it is
// declared ahead of them; likewise quads_, glyphs_ and sprites_ come before ui_ and worldTexts_,
// which take them. Reordering the fields in the header would break this.
GlRenderer::GlRenderer(RenderSurface& surface, std::unique_ptr<GlyphRasterizer> glyphs, std::string& error)
    : surface_(surface), meshes_(memberError_), shadows_(memberError_), effects_(memberError_),
      quads_(memberError_), glyphs_(std::move(glyphs)), ui_(quads_, glyphs_, sprites_),
      worldTexts_(quads_, glyphs_) {
    error = memberError_;
    cameras_.reserve(CameraCapacity);
}

GlRenderer* GlRenderer::Install(World& world, RenderSurface& surface, std::string& error,
                                std::unique_ptr<GlyphRasterizer> glyphs) {
    // On failure the unique_ptr destroys the renderer on return, before the world's render system
    // has been touched.
    auto renderer = std::make_unique<GlRenderer>(surface, std::move(glyphs), error);
    if (!error.empty()) {
        return nullptr;
    }
    RenderSystem& render = RenderSystem::Of(world);
    if (const int megabytes = surface.QueryGraphicsMemory(); megabytes > 0) {
        render.SetGraphicsMemorySize(megabytes);
    }
    renderer->SyncScreen(render);
    GlRenderer* installed = renderer.get();
    render.SetBackend(std::move(renderer));
    return installed;
}

// Applies the request first and then reads the surface back, so the screen records what the
// surface reports: if 1920x1080 is asked for and the drawable ends up 1600x900, the screen gets
// 1600x900.
void GlRenderer::SyncScreen(RenderSystem& render) {
    Screen& screen = render.GetScreen();
    if (const std::optional<ResolutionRequest> request = screen.TakeRequest()) {
        surface_.Resize(request->width, request->height, request->mode);
    }
    const glm::ivec2 drawable = surface_.DrawableSize();
    const FullScreenMode mode = surface_.Mode();
    if (drawable.x != screen.GetWidth() || drawable.y != screen.GetHeight() || mode != screen.GetMode()) {
        screen.SetSize(drawable.x, drawable.y, mode);
    }
}

// The blend keeps alpha opaque: a source alpha of 0.25 over 1 gives 0.25 + 0.75 = 1, where
// weighting alpha like the colours would give 0.0625 + 0.75 = 0.8125. The depth test is not set
// here.
void GlRenderer::ResetState() {
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CCW);
    gl.DepthFunc(GL_LESS);
    gl.DepthMask(GL_TRUE);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // See-through colours blend over what is there; the screen's own alpha stays opaque.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Disable(GL_BLEND);
}

void GlRenderer::DrawFrame(World& world) {
    RenderSystem& render = RenderSystem::Of(world);
    SyncScreen(render);
    const Screen& screen = render.GetScreen();

    ResetState();
    const Camera* main = Camera::Main(world);
    // Has to come before DrawShadows, which takes the caster count and bounds from meshes_.
    meshes_.Prepare(render, main);
    // Lowest depth first, so higher ones draw over them; equal depths in joining order.
    cameras_.clear();
    // A camera moves ahead of strictly greater depths only, which keeps ties in order: depths 1,
    // 0, 1 build up as [1], [0, 1], [0, 1, 1], the last arrival staying last.
    render.Cameras().ForEach([this](Camera& camera) {
        auto at = cameras_.end();
        while (at != cameras_.begin() && (*(at - 1))->depth > camera.depth) {
            --at;
        }
        cameras_.insert(at, &camera);
    });
    // NOTE: the shadow map is drawn before anything goes to the screen: on a software
    // rasteriser each switch of the target with work queued on it costs a whole flush.
    shadowsReady_ = false;
    // Without a main camera the flag stays false, so DrawCamera passes no shadow map and an
    // earlier frame's map is not used.
    if (main != nullptr) {
        shadowsReady_ = DrawShadows(render, *main);
    }

    // glClear obeys the scissor test and the colour and depth masks, so they are reset again after
    // the shadow pass for the clear to reach the whole screen.
    ResetState();
    gl.Viewport(0, 0, screen.GetWidth(), screen.GetHeight());
    gl.ClearColor(NoCameraColor.r, NoCameraColor.g, NoCameraColor.b, NoCameraColor.a);
    gl.ClearDepthf(1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    camerasDrawn_ = 0;
    for (const Camera* camera : cameras_) {
        DrawCamera(world, *camera, render.GetRenderSettings());
    }

    // DrawCamera leaves the scissor test on and the viewport at its own box; both would confine
    // the interface to the last camera's area.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, screen.GetWidth(), screen.GetHeight());
    if (UiSystem* ui = UiSystem::Find(world)) {
        const ContentLibrary* content = world.GetSystem<ContentLibrary>();
        sprites_.SetSource(content != nullptr ? &content->Source() : nullptr);
        gl.Disable(GL_DEPTH_TEST);
        gl.Enable(GL_BLEND);
        ui_.Draw(*ui, {static_cast<float>(screen.GetWidth()), static_cast<float>(screen.GetHeight())});
    }
}

bool GlRenderer::DrawShadows(RenderSystem& render, const Camera& camera) {
    // The nearer limit wins: a quality distance of 150 with a far plane at 60 gives 60. If the
    // result is not beyond the near plane, the slice has no depth and there is nothing to fit.
    const float shadowDistance = std::min(render.GetQuality().shadowDistance, camera.farClipPlane);
    if (shadowDistance <= camera.nearClipPlane || meshes_.CasterCount() == 0) {
        return false;
    }
    const Transform& pose = camera.GetTransform();
    ShadowViewSlice slice;
    slice.position = pose.GetPosition();
    slice.forward = pose.Forward();
    slice.right = pose.Right();
    slice.up = pose.Up();
    slice.tanHalfFov = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    slice.aspect = camera.GetAspect();
    slice.nearDistance = camera.nearClipPlane;
    slice.farDistance = shadowDistance;
    const ShadowFrame frame = FitShadowFrame(slice, render.GetRenderSettings().lightDirection,
                                             meshes_.CasterBounds(), ShadowMap::Texels - 2);
    return meshes_.DrawShadowCasters(shadows_, frame);
}

void GlRenderer::DrawCamera(World& world, const Camera& camera, const RenderSettings& scene) {
    CameraView view;
    view.pixels = camera.GetPixelRect();
    const PixelRect box = PixelRect::Rounded(view.pixels);
    // A viewport that rounds to nothing is left before camerasDrawn_ is raised, so such a camera
    // does not count as drawn.
    if (box.Empty()) {
        return;
    }
    const Transform& pose = camera.GetTransform();
    view.worldToClip = ToGlClip(camera.GetProjectionMatrix() * camera.GetWorldToCameraMatrix());
    view.position = pose.GetPosition();
    view.right = pose.Right();
    view.up = pose.Up();
    view.scene = &scene;

    gl.Viewport(box.x0, box.y0, box.Width(), box.Height());
    // The viewport does not limit glClear; without the scissor, this camera's clear would wipe the
    // whole screen, cameras already drawn included.
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(box.x0, box.y0, box.Width(), box.Height());
    const Color& background = camera.backgroundColor;
    gl.ClearColor(background.r, background.g, background.b, 1.0f);
    // Depth is cleared for each camera too, so one that overlaps an earlier view covers it instead
    // of being hidden by its depths.
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    meshes_.Draw(view, shadowsReady_ ? &shadows_ : nullptr);
    effects_.Draw(RenderSystem::Of(world), view);
    if (UiSystem* ui = UiSystem::Find(world)) {
        worldTexts_.Draw(*ui, view);
    }
    ++camerasDrawn_;
}

} // namespace sky::platform
