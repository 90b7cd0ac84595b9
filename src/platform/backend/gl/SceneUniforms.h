// SceneUniforms: the uniforms the 3D programs share (camera, fog, the sun), looked up once per
// program and set from a CameraView. A program without some of them (effects are unlit, the
// variants without fog have no fog uniforms) gets location -1 for those, which GL ignores.
#pragma once

#include <glm/glm.hpp>

#include "platform/backend/gl/CameraView.h"
#include "platform/backend/gl/GlProgram.h"

namespace sky::platform {

class SceneUniforms {
public:
    SceneUniforms() = default;
    explicit SceneUniforms(const GlProgram& program)
        : viewProjection_(program.Uniform("uViewProjection")),
          cameraPosition_(program.Uniform("uCameraPosition")), fogColor_(program.Uniform("uFogColor")),
          fogDensitySquared_(program.Uniform("uFogDensitySquared")),
          towardsLight_(program.Uniform("uTowardsLight")), lightColor_(program.Uniform("uLightColor")),
          ambientColor_(program.Uniform("uAmbientColor")) {}

    // The program must be in use.
    void Apply(const CameraView& view) const {
        GlProgram::Set(viewProjection_, view.worldToClip);
        GlProgram::Set(cameraPosition_, view.position);
        const RenderSettings& scene = *view.scene;
        GlProgram::Set(fogColor_, glm::vec3(scene.fogColor.r, scene.fogColor.g, scene.fogColor.b));
        const float density = scene.fog ? scene.fogDensity : 0.0f;
        GlProgram::Set(fogDensitySquared_, density * density);
        const float length = glm::length(scene.lightDirection);
        // A zero direction would light nothing; straight down is the least surprising sun.
        const glm::vec3 travel =
            length > 1e-6f ? scene.lightDirection / length : glm::vec3(0.0f, -1.0f, 0.0f);
        GlProgram::Set(towardsLight_, -travel);
        GlProgram::Set(lightColor_, glm::vec3(scene.lightColor.r, scene.lightColor.g, scene.lightColor.b));
        GlProgram::Set(ambientColor_,
                       glm::vec3(scene.ambientColor.r, scene.ambientColor.g, scene.ambientColor.b));
    }

private:
    GLint viewProjection_ = -1;
    GLint cameraPosition_ = -1;
    GLint fogColor_ = -1;
    GLint fogDensitySquared_ = -1;
    GLint towardsLight_ = -1;
    GLint lightColor_ = -1;
    GLint ambientColor_ = -1;
};

} // namespace sky::platform
