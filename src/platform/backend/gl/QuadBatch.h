// QuadBatch: textured, tinted triangles in 2D (interface pixels, or a world text's own plane),
// collected and drawn in one call per texture and tint. It also owns the plain white texture
// that untextured rectangles are drawn with. Depends on GlProgram and GlObjects.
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

    // Uses the program with this transform (to GL clip coordinates) for the next draws.
    void Begin(const glm::mat4& transform) const;
    void AddTriangle(const std::array<glm::vec2, 3>& corners, const std::array<glm::vec2, 3>& uvs);
    // Corners bottom-left, bottom-right, top-right, top-left. The texture's first row is its
    // top: the top edge reads uvMin.y, the bottom edge uvMax.y.
    void AddQuad(const std::array<glm::vec2, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax);
    // Draws everything added since the last flush with this texture and tint, then empties.
    void Flush(GLuint texture, glm::vec4 tint);

    [[nodiscard]] bool IsEmpty() const { return vertices_.empty(); }
    [[nodiscard]] GLuint WhiteTexture() const { return white_.Id(); }
    // Draw calls since construction (tests and benchmarks count them).
    [[nodiscard]] std::size_t DrawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
    };

    GlProgram program_;
    GLint transform_ = -1;
    GLint tint_ = -1;
    GlVertexArray vertexArray_;
    StreamBuffer buffer_;
    GlTexture white_;
    std::vector<Vertex> vertices_;
    std::size_t drawCalls_ = 0;
};

} // namespace sky::platform
