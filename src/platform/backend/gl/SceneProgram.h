// SceneProgram: a 3D program built twice, with its fog and without, each with its SceneUniforms.
// A view of a scene without fog draws with the variant that has no fog code at all, so the
// rasteriser pays nothing for fog per pixel when there is none. Depends on GlProgram.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/backend/gl/CameraView.h"
#include "platform/backend/gl/GlProgram.h"
#include "platform/backend/gl/SceneUniforms.h"

namespace sky::platform {

class SceneProgram {
public:
    enum Variant { Plain = 0, Fogged = 1 };
    static constexpr int VariantCount = 2;

    // Builds both variants, each with `defines` too (the shadowed mesh program); `error` is set
    // when either fails to build.
    SceneProgram(std::string_view name, const char* vertexSource, const char* fragmentSource,
                 std::string& error, std::string_view defines = {});

    [[nodiscard]] bool IsValid() const { return plain_.IsValid() && fogged_.IsValid(); }
    // The variant a view draws with: Fogged when its scene's fog changes any pixel.
    [[nodiscard]] static Variant VariantFor(const CameraView& view);
    // Uses the view's variant and sets its scene uniforms; the pass sets its own after this
    // through the locations Uniform gave it.
    Variant Use(const CameraView& view) const;
    // One of the pass's own uniforms in each variant, indexed by Variant.
    [[nodiscard]] std::array<GLint, VariantCount> Uniform(const char* name) const;

private:
    GlProgram plain_;
    GlProgram fogged_;
    SceneUniforms plainScene_;
    SceneUniforms foggedScene_;
};

} // namespace sky::platform
