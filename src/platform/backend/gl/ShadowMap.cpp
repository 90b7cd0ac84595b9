// The depth target, made once on first use, and the passage into and out of it.
#include "platform/backend/gl/ShadowMap.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/gl/GlShaders.h"

namespace sky::platform {

namespace {

// Depth pushed back per unit of slope and in the smallest steps the format resolves: keeps lit
// faces from shadowing themselves where the normal offset alone is not enough (faces at a
// grazing angle to the sun).
constexpr float SlopeBias = 2.0f;
constexpr float ConstantBias = 4.0f;

} // namespace

ShadowMap::ShadowMap(std::string& error)
    : program_("shadow", shaders::ShadowVertex, shaders::ShadowFragment, error) {
    if (program_.IsValid()) {
        worldToLight_ = program_.Uniform("uWorldToLight");
    }
}

bool ShadowMap::MakeTarget(DepthTarget& target) {
    target.texture = MakeTexture();
    gl.BindTexture(GL_TEXTURE_2D, target.texture.Id());
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, Texels, Texels, 0, GL_DEPTH_COMPONENT,
                  GL_UNSIGNED_INT, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.BindTexture(GL_TEXTURE_2D, 0);

    target.framebuffer = MakeFramebuffer();
    gl.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.Id());
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.texture.Id(), 0);
    const GLenum none = GL_NONE;
    gl.DrawBuffers(1, &none);
    gl.ReadBuffer(GL_NONE);
    return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool ShadowMap::MakeTargets() {
    targetTried_ = true;
    GLint previous = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // Both are made whatever the first fails, so neither is left half made.
    const bool settled = MakeTarget(settled_);
    const bool full = MakeTarget(full_);
    targetReady_ = settled && full;
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return targetReady_;
}

ShadowMap::TexelRect ShadowMap::TexelsCovering(const ShadowFrame& frame, const MeshBounds& box) {
    glm::vec2 low(1e30f);
    glm::vec2 high(-1e30f);
    const glm::vec3 a = box.Min();
    const glm::vec3 b = box.Max();
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 clip =
            frame.worldToLight *
            glm::vec4((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z, 1.0f);
        low = glm::min(low, glm::vec2(clip));
        high = glm::max(high, glm::vec2(clip));
    }
    // Clip -1..1 spans the inner texels, one in from the edge; two texels more on each side.
    constexpr int Margin = 2;
    const float inner = static_cast<float>(Texels - 2);
    const auto texel = [inner](float clip) { return 1.0f + (clip * 0.5f + 0.5f) * inner; };
    const auto clamped = [](float value) {
        return static_cast<GLint>(glm::clamp(value, 0.0f, static_cast<float>(Texels)));
    };
    return {clamped(std::floor(texel(low.x)) - Margin), clamped(std::floor(texel(low.y)) - Margin),
            clamped(std::ceil(texel(high.x)) + Margin), clamped(std::ceil(texel(high.y)) + Margin)};
}

bool ShadowMap::BeginOverSettled(const ShadowFrame& frame, const MeshBounds& drawn) {
    if (!Begin(frame, Layer::Full, Start::FromSettled)) {
        return false;
    }
    fullDiffers_ = TexelsCovering(frame, drawn);
    return true;
}

bool ShadowMap::Begin(const ShadowFrame& frame, Layer layer, Start start) {
    if (!program_.IsValid() || !frame.valid || (!targetTried_ && !MakeTargets()) || !targetReady_) {
        return false;
    }
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
    gl.GetIntegerv(GL_VIEWPORT, previousViewport_);
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, Target(layer).framebuffer.Id());
    gl.DepthMask(GL_TRUE);
    if (layer == Layer::Settled || start == Start::Cleared) {
        gl.Viewport(0, 0, Texels, Texels);
        gl.ClearDepthf(1.0f);
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        fullDiffers_ = {};
    } else if (fullDiffers_.x0 < fullDiffers_.x1 && fullDiffers_.y0 < fullDiffers_.y1) {
        // NOTE: a straight copy of where the moving casters were, which a software rasteriser
        // does as a memory copy, far cheaper than drawing the settled casters again.
        const TexelRect& r = fullDiffers_;
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, settled_.framebuffer.Id());
        gl.BlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        gl.BindFramebuffer(GL_FRAMEBUFFER, full_.framebuffer.Id());
    }
    // Drawing stays one texel inside the edge, so the border keeps "nothing there".
    gl.Viewport(1, 1, Texels - 2, Texels - 2);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    // Both faces cast: planes and open shapes shadow from either side.
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_BLEND);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(SlopeBias, ConstantBias);
    program_.Use();
    GlProgram::Set(worldToLight_, frame.worldToLight);
    SetFrame(frame);
    reading_ = layer;
    return true;
}

void ShadowMap::ReadSettled(const ShadowFrame& frame) {
    SetFrame(frame);
    reading_ = Layer::Settled;
}

void ShadowMap::SetFrame(const ShadowFrame& frame) {
    // Clip -1..1 to the inner texels' texture coordinates (and depth to 0..1).
    const float inner = static_cast<float>(Texels - 2) / static_cast<float>(Texels);
    const float edge = 1.0f / static_cast<float>(Texels);
    glm::mat4 toTexture(1.0f);
    toTexture = glm::translate(toTexture, glm::vec3(edge + 0.5f * inner, edge + 0.5f * inner, 0.5f));
    toTexture = glm::scale(toTexture, glm::vec3(0.5f * inner, 0.5f * inner, 0.5f));
    worldToTexture_ = toTexture * frame.worldToLight;
    texelSize_ = frame.texelSize;
}

void ShadowMap::End() {
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
    gl.Viewport(previousViewport_[0], previousViewport_[1], previousViewport_[2], previousViewport_[3]);
}

} // namespace sky::platform
