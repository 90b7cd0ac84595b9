// How lines and bursts become triangles: ribbons across the line of sight, particle quads
// spread over a sphere by a Fibonacci spiral and flown out by the play's time.
#include "platform/backend/gl/EffectPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/backend/gl/GlShaders.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"

namespace sky::platform {

namespace {

// Room for a few lines and bursts before the list first grows.
constexpr std::size_t EffectVertexCapacity = 6 * 2048;

// Channels multiply, alpha included, so a material with alpha 0.5 halves the opacity of the line
// or burst. Without a material the colour is used as it is.
glm::vec4 Tinted(Color color, const std::shared_ptr<Material>& material) {
    glm::vec4 tint = color.ToVec4();
    if (material) {
        tint *= material->GetColor(Material::BaseColor).ToVec4();
    }
    return tint;
}

// The i-th of n directions spread evenly over the sphere (a Fibonacci spiral).
glm::vec3 SpreadDirection(int i, int n) {
    // Heights are evenly spaced and taken at the middle of each band, so no direction sits on a
    // pole: n = 4 gives 0.75, 0.25, -0.25 and -0.75. n must be above zero.
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    // Rounding could push the difference slightly below zero, and the square root would then be
    // NaN.
    const float radius = std::sqrt(std::max(0.0f, 1.0f - y * y));
    // Each step turns by the golden angle, about 2.4 radians or 137.5 degrees, which keeps
    // neighbouring directions from lining up.
    const float turn = static_cast<float>(i) * glm::pi<float>() * (3.0f - std::sqrt(5.0f));
    return {radius * std::sin(turn), y, radius * std::cos(turn)};
}

} // namespace

EffectPass::EffectPass(std::string& error)
    : program_("effect", shaders::EffectVertex, shaders::SceneFragment, error) {
    if (!program_.IsValid()) {
        return;
    }
    vertexArray_ = MakeVertexArray();
    gl.BindVertexArray(vertexArray_.Id());
    // The buffer must be bound before the attribute pointers are set, because the vertex array
    // records the buffer bound at each of those calls.
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl.EnableVertexAttribArray(shaders::EffectPosition);
    gl.VertexAttribPointer(shaders::EffectPosition, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, position)));
    gl.EnableVertexAttribArray(shaders::EffectColor);
    gl.VertexAttribPointer(shaders::EffectColor, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, color)));
    gl.BindVertexArray(0);
    vertices_.reserve(EffectVertexCapacity);
}

// Corners must come in order around the quad: it is split along the diagonal from a to c into the
// triangles a, b, c and a, c, d.
void EffectPass::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
    for (const glm::vec3& corner : {a, b, c, a, c, d}) {
        vertices_.push_back({corner, color});
    }
}

void EffectPass::AddLine(const LineRenderer& line, const CameraView& view) {
    const glm::vec4 color = Tinted(line.color, line.material);
    const float halfWidth = 0.5f * line.width;
    if (color.a <= 0.0f || halfWidth <= 0.0f) {
        return;
    }
    // Each pair of neighbouring points gives one quad, so a line with fewer than two points draws
    // nothing.
    for (int i = 0; i + 1 < line.GetPositionCount(); ++i) {
        const glm::vec3 from = line.GetWorldPosition(i);
        const glm::vec3 to = line.GetWorldPosition(i + 1);
        // Across the segment and across the line of sight, so the ribbon shows its full width.
        glm::vec3 side = glm::cross(to - from, view.position - 0.5f * (from + to));
        const float length = glm::length(side);
        // The cross product vanishes when the two points coincide or the segment points straight
        // at the eye. Dividing by its length would then blow up, so the camera's right axis gives
        // the width instead.
        side = length > 1e-6f ? side * (halfWidth / length) : view.right * halfWidth;
        AddQuad(from - side, from + side, to + side, to - side, color);
    }
}

void EffectPass::AddBurst(const RenderSystem& render, const ParticleSystem& burst, const CameraView& view) {
    if (!burst.IsPlaying() || burst.duration <= 0.0f) {
        return;
    }
    const float share = std::clamp(render.GetQuality().particleShare, 0.0f, 1.0f);
    // Rounding up keeps at least one particle of a burst while the share is above zero: 5
    // particles at a share of 0.25 make 1.25, so 2 are drawn.
    const int count = std::clamp(static_cast<int>(std::ceil(static_cast<float>(burst.burstCount) * share)), 0,
                                 MaxParticlesPerBurst);
    const float seconds = burst.GetTime();
    const float progress = std::clamp(seconds / burst.duration, 0.0f, 1.0f);
    glm::vec4 color = Tinted(burst.startColor, burst.material);
    color.a *= 1.0f - progress;
    if (count == 0 || color.a <= 0.0f) {
        return;
    }
    const glm::vec3 origin = burst.GetTransform().GetPosition();
    // Particles shrink to half their size over the play, from a half-width of 0.075 down to
    // 0.0375, while their alpha falls to zero.
    const float half = 0.5f * ParticleSize * (1.0f - 0.5f * progress);
    const glm::vec3 right = view.right * half;
    const glm::vec3 up = view.up * half;
    for (int i = 0; i < count; ++i) {
        // Directions are spread over the count actually drawn, so a reduced share still covers the
        // whole sphere, only more thinly. After 0.5 seconds each centre is 1 unit from the origin.
        const glm::vec3 center = origin + SpreadDirection(i, count) * (ParticleSpeed * seconds);
        AddQuad(center - right - up, center + right - up, center + right + up, center - right + up, color);
    }
}

void EffectPass::Draw(RenderSystem& render, const CameraView& view) {
    // Cleared at the start and not after drawing, so TriangleCount can still read the list. The
    // memory is kept for the next camera.
    vertices_.clear();
    render.Lines().ForEach([&](LineRenderer& line) { AddLine(line, view); });
    render.Particles().ForEach([&](ParticleSystem& burst) { AddBurst(render, burst, view); });
    if (vertices_.empty() || !program_.IsValid()) {
        return;
    }
    buffer_.Upload(vertices_.data(), static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)));
    program_.Use(view);
    gl.Enable(GL_DEPTH_TEST);
    // Effects are hidden by nearer scene geometry but leave no depth themselves, so overlapping
    // see-through quads do not cut each other out. The blend function is the one already set.
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.BindVertexArray(vertexArray_.Id());
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    gl.BindVertexArray(0);
    // Depth writes must come back on, because glClear obeys this mask and would otherwise leave
    // the depth buffer as it was.
    gl.DepthMask(GL_TRUE);
}

} // namespace sky::platform
