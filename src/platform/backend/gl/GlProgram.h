// GlProgram: one linked GLSL ES 3.00 program and the uniform locations its pass asks for.
// Sources leave out the #version line (it is added here, with any defines a variant asks for).
// Compile and link errors come back as text with the driver's log, so a broken shader is
// reported, never drawn with. Depends on GlFunctions.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/backend/gl/GlFunctions.h"

namespace sky::platform {

class GlProgram {
public:
    // Compiles and links, with `defines` ("#define FOG\n") ahead of both stages; on failure
    // `error` says which stage failed and why, and the program is empty (IsValid() false).
    GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error,
              std::string_view defines = {});
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    [[nodiscard]] bool IsValid() const { return id_ != 0; }
    void Use() const { gl.UseProgram(id_); }
    // -1 when the program has no such active uniform (setting it then does nothing).
    [[nodiscard]] GLint Uniform(const char* name) const { return gl.GetUniformLocation(id_, name); }

    static void Set(GLint location, float value) { gl.Uniform1f(location, value); }
    static void Set(GLint location, int value) { gl.Uniform1i(location, value); }
    static void Set(GLint location, const glm::vec3& value) { gl.Uniform3fv(location, 1, &value.x); }
    static void Set(GLint location, const glm::vec4& value) { gl.Uniform4fv(location, 1, &value.x); }
    static void Set(GLint location, const glm::mat4& value) {
        gl.UniformMatrix4fv(location, 1, GL_FALSE, &value[0][0]);
    }

private:
    GLuint id_ = 0;
};

} // namespace sky::platform
