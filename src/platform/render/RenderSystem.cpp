/*
 * Holds the world's one render model, created by the first Of, and runs its render step, which
 * either hands the world to the backend or settles the screen request itself.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace sky::platform {

RenderSystem::RenderSystem(World& world) : world_(world) {}

RenderSystem& RenderSystem::Of(World& world) {
    if (RenderSystem* found = world.GetSystem<RenderSystem>()) {
        return *found;
    }
    return world.AddSystem<RenderSystem>(world);
}

RenderSystem* RenderSystem::Find(const World& world) {
    return world.GetSystem<RenderSystem>();
}

Camera* RenderSystem::GetMainCamera() const {
    Camera* main = nullptr;
    cameras_.ForEach([&main](Camera& camera) {
        // The null test keeps the first match, as ForEach goes on through the later cameras.
        if (main == nullptr && camera.GetEntity().CompareTag(MainCameraTag)) {
            main = &camera;
        }
    });
    return main;
}

void RenderSystem::Render() {
    // Counted with or without a backend, so headless runs advance too.
    ++framesRendered_;
    if (backend_) {
        backend_->DrawFrame(world_);
        return;
    }
    screen_.GrantRequestAsAsked();
}

} // namespace sky::platform
