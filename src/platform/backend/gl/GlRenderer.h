// GlRenderer: the GL ES 3 RenderBackend. At each render step it honours the screen's resolution
// request, fills the sun's shadow map for the main camera's view (within the quality's shadow
// distance; every camera uses it), draws every live camera (lowest depth first) into its viewport:
// meshes, then lines and particles, then world texts; and lays the interface's canvases over the
// whole screen (its pictures read from the world's content library). It never swaps: the platform's loop
// swaps (or the browser shows the canvas) after the frame, so a screenshot can read the finished frame first.
// Depends on the render surface (its context must stay current), the glyph rasterizer and the passes; the
// window and the browser draw through this same renderer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/gl/CameraView.h"
#include "platform/backend/gl/EffectPass.h"
#include "platform/backend/gl/GlyphAtlas.h"
#include "platform/backend/gl/GlyphRasterizer.h"
#include "platform/backend/gl/MeshPass.h"
#include "platform/backend/gl/QuadBatch.h"
#include "platform/backend/gl/ShadowMap.h"
#include "platform/backend/gl/SpriteTextures.h"
#include "platform/backend/gl/UiPass.h"
#include "platform/backend/gl/WorldTextPass.h"
#include "platform/render/RenderBackend.h"

namespace sky::platform {

class Camera;
class RenderSurface;
class RenderSystem;
class World;

class GlRenderer final : public RenderBackend {
public:
    // What the screen shows where no camera draws.
    static constexpr glm::vec4 NoCameraColor{0.0f, 0.0f, 0.0f, 1.0f};

    // Makes the world draw into the surface from now on: its render model learns the drawable's
    // size and mode and the graphics memory (when the driver tells), and the renderer becomes
    // its backend (owned by the render system, so the surface must outlive the world). Texts
    // come from `glyphs`. Null, with `error` set, when a program does not build.
    static GlRenderer* Install(World& world, RenderSurface& surface, std::string& error,
                               std::unique_ptr<GlyphRasterizer> glyphs);

    void DrawFrame(World& world) override;

    /* WHAT THE LAST FRAME TOOK (tests and benchmarks) */
    [[nodiscard]] int CamerasDrawn() const { return camerasDrawn_; }
    [[nodiscard]] const MeshPass& Meshes() const { return meshes_; }
    [[nodiscard]] MeshPass& Meshes() { return meshes_; }
    // Whether the last frame drew the sun's shadows.
    [[nodiscard]] bool DrewShadows() const { return shadowsReady_; }
    [[nodiscard]] const UiPass& Interface() const { return ui_; }
    [[nodiscard]] const GlyphAtlas& Glyphs() const { return glyphs_; }

    GlRenderer(RenderSurface& surface, std::unique_ptr<GlyphRasterizer> glyphs, std::string& error);

private:
    // Grants a pending resolution request through the surface and keeps the screen's size and
    // mode in step with the drawable's, however it changed.
    void SyncScreen(RenderSystem& render);
    // The sun's shadow map fitted to `camera`'s view within the quality's shadow distance; false
    // when there is none to draw (distance 0, no casters, none in view).
    bool DrawShadows(RenderSystem& render, const Camera& camera);
    void DrawCamera(World& world, const Camera& camera, const RenderSettings& scene);
    static void ResetState();

    RenderSurface& surface_;
    // Errors of the constructor's members, read once they are all built.
    std::string memberError_;
    MeshPass meshes_;
    ShadowMap shadows_;
    EffectPass effects_;
    QuadBatch quads_;
    GlyphAtlas glyphs_;
    SpriteTextures sprites_;
    UiPass ui_;
    WorldTextPass worldTexts_;
    std::vector<const Camera*> cameras_;
    int camerasDrawn_ = 0;
    // The shadow map of this frame is filled.
    bool shadowsReady_ = false;
};

} // namespace sky::platform
