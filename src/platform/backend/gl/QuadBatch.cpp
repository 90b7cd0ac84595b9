// Collecting 2D vertices on the CPU and drawing them in one call per texture and tint.
#include "platform/backend/gl/QuadBatch.h"

#include <cstdint>

#include "platform/backend/gl/GlShaders.h"

namespace sky::platform {

namespace {
// Enough for a screenful of text before the list first grows.
constexpr std::size_t VertexCapacity = 6 * 1024;
} // namespace

QuadBatch::QuadBatch(std::string& error)
    : program_("quad", shaders::QuadVertex, shaders::QuadFragment, error), white_(MakeTexture()) {
    if (!program_.IsValid()) {
        return;
    }
    transform_ = program_.Uniform("uTransform");
    tint_ = program_.Uniform("uTint");
    program_.Use();
    GlProgram::Set(program_.Uniform("uTexture"), 0);

    vertexArray_ = MakeVertexArray();
    gl.BindVertexArray(vertexArray_.Id());
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl.EnableVertexAttribArray(shaders::QuadPosition);
    gl.VertexAttribPointer(shaders::QuadPosition, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, position)));
    gl.EnableVertexAttribArray(shaders::QuadTexCoord);
    gl.VertexAttribPointer(shaders::QuadTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    gl.BindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl.BindTexture(GL_TEXTURE_2D, white_.Id());
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    vertices_.reserve(VertexCapacity);
}

void QuadBatch::Begin(const glm::mat4& transform) const {
    program_.Use();
    GlProgram::Set(transform_, transform);
}

void QuadBatch::AddTriangle(const std::array<glm::vec2, 3>& corners, const std::array<glm::vec2, 3>& uvs) {
    for (std::size_t i = 0; i < 3; ++i) {
        vertices_.push_back({corners[i], uvs[i]});
    }
}

void QuadBatch::AddQuad(const std::array<glm::vec2, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax) {
    const glm::vec2 bottomLeft{uvMin.x, uvMax.y};
    const glm::vec2 bottomRight = uvMax;
    const glm::vec2 topRight{uvMax.x, uvMin.y};
    const glm::vec2 topLeft = uvMin;
    AddTriangle({corners[0], corners[1], corners[2]}, {bottomLeft, bottomRight, topRight});
    AddTriangle({corners[0], corners[2], corners[3]}, {bottomLeft, topRight, topLeft});
}

void QuadBatch::Flush(GLuint texture, glm::vec4 tint) {
    if (vertices_.empty() || !program_.IsValid()) {
        vertices_.clear();
        return;
    }
    buffer_.Upload(vertices_.data(), static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)));
    GlProgram::Set(tint_, tint);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.BindVertexArray(vertexArray_.Id());
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    gl.BindVertexArray(0);
    vertices_.clear();
    ++drawCalls_;
}

} // namespace sky::platform
