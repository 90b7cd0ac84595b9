// ShadowMap: the sun's depth texture and the program that fills it. A pass binds it, draws the
// casters as the light sees them and unbinds it; the lit meshes then compare against it with
// linear filtering (a 2x2 filtered test per lookup). The outermost texels are never drawn into,
// so a lookup past the box's edge reads "lit". Depends on GlObjects, GlProgram and ShadowFit.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/backend/gl/GlObjects.h"
#include "platform/backend/gl/GlProgram.h"
#include "platform/render/ShadowFit.h"

namespace sky::platform {

class ShadowMap {
public:
    // Texels along each side; the outermost ring stays empty, so boxes are fitted to Texels - 2.
    // About a fifth of a unit each over the game's usual view; 4 MB of 24-bit depth. Its size
    // barely changes the frame's cost on a software rasteriser (the lookups dominate).
    static constexpr int Texels = 1024;

    // Builds the depth program; the texture waits for the first pass. `error` is set when the
    // program fails.
    explicit ShadowMap(std::string& error);

    [[nodiscard]] bool IsValid() const { return program_.IsValid(); }

    // Makes the texture the target for `frame`'s box: cleared to "nothing there", viewport and
    // depth state set, the depth program in use with its matrix. False (nothing bound) when the
    // driver refuses the target.
    bool Begin(const ShadowFrame& frame);
    // Puts back the framebuffer and viewport that were bound before Begin.
    void End();

    // For receivers: world to texture coordinates and depth of the last frame begun, and its
    // texture.
    [[nodiscard]] const glm::mat4& WorldToTexture() const { return worldToTexture_; }
    [[nodiscard]] float TexelSize() const { return texelSize_; }
    [[nodiscard]] GLuint Texture() const { return texture_.Id(); }

private:
    bool MakeTarget();

    GlProgram program_;
    GLint worldToLight_ = -1;
    GlTexture texture_;
    GlFramebuffer framebuffer_;
    // Whether making the target was tried, and whether it worked.
    bool targetTried_ = false;
    bool targetReady_ = false;
    GLint previousFramebuffer_ = 0;
    GLint previousViewport_[4] = {0, 0, 0, 0};
    glm::mat4 worldToTexture_{1.0f};
    float texelSize_ = 0.0f;
};

} // namespace sky::platform
