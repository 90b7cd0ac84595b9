// ShadowMap: the sun's depth textures and the program that fills them. There are two layers:
// the settled one holds the casters that have not moved, kept from frame to frame while they
// and the box stay put; the full one starts each frame as a copy of it and adds the casters that
// move. A pass binds a layer, draws casters as the light sees them and unbinds it; the lit meshes
// then compare against the layer drawn last with linear filtering (a 2x2 filtered test per
// lookup). The outermost texels are never drawn into, so a lookup past the box's edge reads
// "lit". Depends on GlObjects, GlProgram and ShadowFit.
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
    // About a fifth of a unit each over the game's usual view; 4 MB of 24-bit depth a layer. Its size
    // barely changes the frame's cost on a software rasteriser (the lookups dominate).
    static constexpr int Texels = 1024;

    // Builds the depth program; the texture waits for the first pass. `error` is set when the
    // program fails.
    explicit ShadowMap(std::string& error);

    [[nodiscard]] bool IsValid() const { return program_.IsValid(); }

    enum class Layer { Settled, Full };
    // What a layer holds when begun: "nothing there", or (the full layer only) a copy of the
    // settled layer.
    enum class Start { Cleared, FromSettled };

    // Makes the layer the target for `frame`'s box, viewport and depth state set, the depth
    // program in use with its matrix; receivers will read this layer. False (nothing bound) when
    // the driver refuses the targets.
    bool Begin(const ShadowFrame& frame, Layer layer, Start start = Start::Cleared);
    // Begins the full layer as a copy of the settled one for casters inside `drawn` (a world
    // box): only the texels where the full layer last differed are copied back.
    bool BeginOverSettled(const ShadowFrame& frame, const MeshBounds& drawn);
    // Puts back the framebuffer and viewport that were bound before Begin.
    void End();
    // Receivers read the settled layer as it is, for `frame`'s box (the one it was drawn for).
    void ReadSettled(const ShadowFrame& frame);

    // For receivers: world to texture coordinates and depth of the last frame begun, and the
    // texture of the layer to read.
    [[nodiscard]] const glm::mat4& WorldToTexture() const { return worldToTexture_; }
    [[nodiscard]] float TexelSize() const { return texelSize_; }
    [[nodiscard]] GLuint Texture() const { return Target(reading_).texture.Id(); }

private:
    // Texels [x0, x1) x [y0, y1).
    struct TexelRect {
        GLint x0 = 0;
        GLint y0 = 0;
        GLint x1 = Texels;
        GLint y1 = Texels;
    };
    // The texels a world box covers in `frame`'s map, with a margin for rasterising.
    [[nodiscard]] static TexelRect TexelsCovering(const ShadowFrame& frame, const MeshBounds& box);

    struct DepthTarget {
        GlTexture texture;
        GlFramebuffer framebuffer;
    };

    bool MakeTargets();
    static bool MakeTarget(DepthTarget& target);
    [[nodiscard]] const DepthTarget& Target(Layer layer) const {
        return layer == Layer::Settled ? settled_ : full_;
    }
    void SetFrame(const ShadowFrame& frame);

    GlProgram program_;
    GLint worldToLight_ = -1;
    DepthTarget settled_;
    DepthTarget full_;
    Layer reading_ = Layer::Settled;
    // Where the full layer may differ from the settled one (all of it after either is cleared).
    TexelRect fullDiffers_;
    // Whether making the target was tried, and whether it worked.
    bool targetTried_ = false;
    bool targetReady_ = false;
    GLint previousFramebuffer_ = 0;
    GLint previousViewport_[4] = {0, 0, 0, 0};
    glm::mat4 worldToTexture_{1.0f};
    float texelSize_ = 0.0f;
};

} // namespace sky::platform
