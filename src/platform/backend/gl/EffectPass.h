// EffectPass: the line renderers and particle bursts of the frame, as camera-facing coloured
// triangles in one buffer per camera. Lines are flat ribbons of their width turned towards the
// camera; a playing burst shows its particles flying out from the entity and fading over the
// play's duration, placed by formula rather than simulated, so the same frame always looks the
// same. Depends on SceneProgram and GlObjects.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backend/gl/CameraView.h"
#include "platform/backend/gl/GlObjects.h"
#include "platform/backend/gl/SceneProgram.h"

namespace sky::platform {

class LineRenderer;
class ParticleSystem;
class RenderSystem;

class EffectPass {
public:
    explicit EffectPass(std::string& error);

    // Builds and draws the frame's lines and particles for one camera.
    void Draw(RenderSystem& render, const CameraView& view);

    // Triangles the last Draw sent.
    [[nodiscard]] std::size_t TriangleCount() const { return vertices_.size() / 3; }

    // More particles than this in one burst are a content mistake; the rest are not drawn.
    static constexpr int MaxParticlesPerBurst = 1000;
    // Units per second particles fly out at, and their size in world units.
    static constexpr float ParticleSpeed = 2.0f;
    static constexpr float ParticleSize = 0.15f;

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec4 color;
    };

    void AddLine(const LineRenderer& line, const CameraView& view);
    // Draws the quality settings' share of the burst's particles.
    void AddBurst(const RenderSystem& render, const ParticleSystem& burst, const CameraView& view);
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color);

    SceneProgram program_;
    GlVertexArray vertexArray_;
    StreamBuffer buffer_;
    std::vector<Vertex> vertices_;
};

} // namespace sky::platform
