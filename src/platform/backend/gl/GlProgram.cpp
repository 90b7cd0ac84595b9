// Compiling, linking and reporting: the driver's info log goes into the error text.
#include "platform/backend/gl/GlProgram.h"

#include <vector>

namespace sky::platform {

namespace {

// GLSL ES accepts a version line only at the very start of a shader, so Compile hands this over
// ahead of the defines and the source.
constexpr std::string_view Version = "#version 300 es\n";

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL counts the closing zero in the length and reports 0 when there is no log; the buffer then
    // still holds one zero byte and the text comes back empty.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    gl.GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    gl.GetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// Returns a shader the caller must delete, or 0 after filling `error` and deleting the failed one.
GLuint Compile(GLenum stage, const char* source, std::string_view defines, std::string_view name,
               std::string& error) {
    const GLuint shader = gl.CreateShader(stage);
    // GL refuses a null part, even an empty one.
    const char* parts[] = {Version.data(), defines.empty() ? "" : defines.data(), source};
    // The defines are a view that need not end in a zero, so their size is passed; -1 makes GL
    // read the source up to its closing zero.
    const GLint lengths[] = {static_cast<GLint>(Version.size()), static_cast<GLint>(defines.size()), -1};
    gl.ShaderSource(shader, 3, parts, lengths);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader does not compile: " + ShaderLog(shader);
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// Each early return leaves id_ at 0, which the destructor skips. Success leaves `error` untouched,
// so it has to arrive empty if the caller tests it afterwards.
GlProgram::GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource,
                     std::string& error, std::string_view defines) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, defines, name, error);
    if (vertex == 0) {
        return;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, name, error);
    if (fragment == 0) {
        gl.DeleteShader(vertex);
        return;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    // Linked programs keep what they need; the stages can go now.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        error = std::string(name) + " program does not link: " + ProgramLog(program);
        // Both stages are still attached and only marked for deletion, so GL frees them along with
        // the program.
        gl.DeleteProgram(program);
        return;
    }
    id_ = program;
}

GlProgram::~GlProgram() {
    if (id_ != 0) {
        gl.DeleteProgram(id_);
    }
}

} // namespace sky::platform
