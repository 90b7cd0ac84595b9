// QuadBatch: textured or plain, tinted triangles in 2D (interface pixels, or a world text's own
// plane), collected and drawn in one call per texture and tint. Plain rectangles are drawn
// without a texture and without blending when they are opaque: on a software rasteriser both
// cost per pixel, and the interface's panels and buttons cover much of a landscape screen.
// Depends on GlProgram and GlObjects.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backend/gl/GlObjects.h"
#include "platform/backend/gl/GlProgram.h"

namespace sky::platform {

class QuadBatch {
public:
    explicit QuadBatch(std::string& error);

    // The transform (to GL clip coordinates) of the next draws.
    void Begin(const glm::mat4& transform) { transform_ = transform; }
    void AddTriangle(const std::array<glm::vec2, 3>& corners, const std::array<glm::vec2, 3>& uvs);
    // Corners bottom-left, bottom-right, top-right, top-left. The texture's first row is its
    // top: the top edge reads uvMin.y, the bottom edge uvMax.y.
    void AddQuad(const std::array<glm::vec2, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax);
    // Draws everything added since the last flush with this texture and tint, blended over what
    // is there, then empties.
    void Flush(GLuint texture, glm::vec4 tint);
    // The same in the tint alone (the texture coordinates are not read); blended only when the
    // tint is see-through.
    void FlushSolid(glm::vec4 tint);

    [[nodiscard]] bool IsEmpty() const { return vertices_.empty(); }
    // Draw calls since construction (tests and benchmarks count them).
    [[nodiscard]] std::size_t DrawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
    };
    // One of the two programs and where its uniforms are.
    struct Program {
        Program(const char* name, const char* fragmentSource, std::string& error);
        GlProgram program;
        GLint transform = -1;
        GLint tint = -1;
    };

    void Draw(const Program& program, glm::vec4 tint);

    Program textured_;
    Program solid_;
    glm::mat4 transform_{1.0f};
    GlVertexArray vertexArray_;
    StreamBuffer buffer_;
    std::vector<Vertex> vertices_;
    std::size_t drawCalls_ = 0;
};

} // namespace sky::platform
