// Building the two variants from one source pair, and picking one for each view.
#include "platform/backend/gl/SceneProgram.h"

#include <string>

#include "platform/backend/gl/GlShaders.h"

namespace sky::platform {

// Compiles one pair of shader sources twice, the second time with the fog define appended, and
// keeps uniform locations for each result. Use picks a variant from the view's scene and returns
// it, which is the index a pass needs into the array Uniform gave it. Locations stay at -1 unless
// both variants built.
SceneProgram::SceneProgram(std::string_view name, const char* vertexSource, const char* fragmentSource,
                           std::string& error, std::string_view defines)
    : plain_(name, vertexSource, fragmentSource, error, defines),
      fogged_(name, vertexSource, fragmentSource, error, std::string(defines) + shaders::FogDefine) {
    if (IsValid()) {
        plainScene_ = SceneUniforms(plain_);
        foggedScene_ = SceneUniforms(fogged_);
    }
}

SceneProgram::Variant SceneProgram::VariantFor(const CameraView& view) {
    const RenderSettings& scene = *view.scene;
    // Fog switched on with density 0 still gives Plain.
    return scene.fog && scene.fogDensity != 0.0f ? Fogged : Plain;
}

SceneProgram::Variant SceneProgram::Use(const CameraView& view) const {
    const Variant variant = VariantFor(view);
    if (variant == Fogged) {
        // Bound before Apply, because GL writes uniforms into the program in use.
        fogged_.Use();
        foggedScene_.Apply(view);
    } else {
        plain_.Use();
        plainScene_.Apply(view);
    }
    return variant;
}

std::array<GLint, SceneProgram::VariantCount> SceneProgram::Uniform(const char* name) const {
    return {plain_.Uniform(name), fogged_.Uniform(name)};
}

} // namespace sky::platform
