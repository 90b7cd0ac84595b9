// RenderBackend: what draws the render and interface models at the render step of each frame:
// the window backend (SDL2 + OpenGL ES 3) does; without one the frame draws nothing, as in
// headless runs. It reads the models through the world's systems and writes nothing back but
// what the device reports (screen size, graphics memory).
#pragma once

namespace sky::platform {

class World;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Once per frame, after LateUpdate. The backend also honours the screen's pending
    // resolution request (Screen::TakeRequest, then Screen::SetSize with what it got).
    virtual void DrawFrame(World& world) = 0;
};

} // namespace sky::platform
