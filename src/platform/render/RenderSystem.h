// RenderSystem: the world's render model: the live renderers, cameras, lines and particle
// systems, the screen, the scene's fog and the quality settings, and the backend that draws
// them at the render step of each frame. Components reach it through RenderSystem::Of(world).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/FrameSystem.h"
#include "platform/render/LiveList.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"

namespace sky::platform {

class Camera;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class World;

class RenderSystem final : public FrameSystem {
public:
    [[nodiscard]] SystemOrder Order() const override { return SystemOrder::Drawing; }
    // The tag that marks the scene's main camera.
    static constexpr std::string_view MainCameraTag = "MainCamera";
    // What a device reports when no backend has said: a mid-range phone, in megabytes.
    static constexpr int DefaultGraphicsMemorySize = 2048;

    // The world's render system, added on first use.
    [[nodiscard]] static RenderSystem& Of(World& world);
    // The world's render system if one was added, else null (for leaving lists at teardown).
    [[nodiscard]] static RenderSystem* Find(const World& world);

    /* DEVICE AND SCENE */
    [[nodiscard]] Screen& GetScreen() { return screen_; }
    [[nodiscard]] const Screen& GetScreen() const { return screen_; }
    [[nodiscard]] RenderSettings& GetRenderSettings() { return renderSettings_; }
    [[nodiscard]] const RenderSettings& GetRenderSettings() const { return renderSettings_; }
    [[nodiscard]] QualitySettings& GetQuality() { return quality_; }
    [[nodiscard]] const QualitySettings& GetQuality() const { return quality_; }
    // Megabytes of graphics memory the device reports; read-only for the game.
    [[nodiscard]] int GetGraphicsMemorySize() const { return graphicsMemorySize_; }
    // For the backend, once it knows the device.
    void SetGraphicsMemorySize(int megabytes) { graphicsMemorySize_ = megabytes; }

    /* LIVE MODEL — what a backend walks; components join while enabled and active */
    [[nodiscard]] LiveList<MeshRenderer>& Renderers() { return renderers_; }
    [[nodiscard]] LiveList<Camera>& Cameras() { return cameras_; }
    [[nodiscard]] LiveList<LineRenderer>& Lines() { return lines_; }
    [[nodiscard]] LiveList<ParticleSystem>& Particles() { return particles_; }
    // The first live camera tagged "MainCamera", or null.
    [[nodiscard]] Camera* GetMainCamera() const;

    /* BACKEND */
    // Takes over the backend (null: draw nothing); the world's lifetime bounds it.
    void SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    [[nodiscard]] RenderBackend* GetBackend() const { return backend_.get(); }
    [[nodiscard]] std::int64_t FramesRendered() const { return framesRendered_; }

    // The render step: the backend draws; without one, a resolution request is granted as
    // asked, as a display of any size would.
    void Render() override;

    explicit RenderSystem(World& world);

private:
    // Room reserved up front for a level's worth of each, so joining never allocates in play.
    static constexpr std::size_t RendererCapacity = 1024;
    static constexpr std::size_t SmallCapacity = 64;

    World& world_;
    Screen screen_;
    RenderSettings renderSettings_;
    QualitySettings quality_;
    int graphicsMemorySize_ = DefaultGraphicsMemorySize;
    LiveList<MeshRenderer> renderers_{RendererCapacity};
    LiveList<Camera> cameras_{SmallCapacity};
    LiveList<LineRenderer> lines_{SmallCapacity};
    LiveList<ParticleSystem> particles_{SmallCapacity};
    std::unique_ptr<RenderBackend> backend_;
    std::int64_t framesRendered_ = 0;
};

} // namespace sky::platform
