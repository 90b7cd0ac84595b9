// Collecting 2D vertices on the CPU and drawing them in one call per texture and tint.
#include "platform/backend/gl/QuadBatch.h"

#include "platform/backend/gl/GlShaders.h"

namespace sky::platform {

namespace {
// Enough for a screenful of text before the list first grows.
constexpr std::size_t VertexCapacity = 6 * 1024;
} // namespace

QuadBatch::Program::Program(const char* name, const char* fragmentSource, std::string& error)
    : program(name, shaders::QuadVertex, fragmentSource, error) {
    // Uniform locations can only be looked up in a linked program, so a failed build skips the
    // lookups.
    if (program.IsValid()) {
        transform = program.Uniform("uTransform");
        tint = program.Uniform("uTint");
    }
}

QuadBatch::QuadBatch(std::string& error)
    : textured_("quad", shaders::QuadFragment, error),
      solid_("solid quad", shaders::SolidQuadFragment, error) {
    if (!textured_.program.IsValid() || !solid_.program.IsValid()) {
        return;
    }
    // A uniform is set on the program in use, so Use comes first. Sampler 0 matches the
    // GL_TEXTURE0 unit Flush binds to, and the program keeps the value, so once is enough.
    textured_.program.Use();
    GlProgram::Set(textured_.program.Uniform("uTexture"), 0);

    vertexArray_ = MakeVertexArray();
    gl.BindVertexArray(vertexArray_.Id());
    // Each VertexAttribPointer call records the buffer bound at that moment in the vertex array,
    // so this bind must precede them; Draw then binds only the vertex array.
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl.EnableVertexAttribArray(shaders::QuadPosition);
    gl.VertexAttribPointer(shaders::QuadPosition, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, position)));
    gl.EnableVertexAttribArray(shaders::QuadTexCoord);
    gl.VertexAttribPointer(shaders::QuadTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    gl.BindVertexArray(0);
    vertices_.reserve(VertexCapacity);
}

// Vertices carry no texture or tint: whatever is added between two flushes shares those of the
// next one, so flush before changing either.
void QuadBatch::AddTriangle(const std::array<glm::vec2, 3>& corners, const std::array<glm::vec2, 3>& uvs) {
    for (std::size_t i = 0; i < 3; ++i) {
        vertices_.push_back({corners[i], uvs[i]});
    }
}

// Corners run bottom left, bottom right, top right, top left, while v grows downwards: with uvMin
// (0, 0) and uvMax (0.5, 0.25), corners[0] gets (0, 0.25) and corners[2] gets (0.5, 0).
void QuadBatch::AddQuad(const std::array<glm::vec2, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax) {
    const glm::vec2 bottomLeft{uvMin.x, uvMax.y};
    const glm::vec2 bottomRight = uvMax;
    const glm::vec2 topRight{uvMax.x, uvMin.y};
    const glm::vec2 topLeft = uvMin;
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way.
    AddTriangle({corners[0], corners[1], corners[2]}, {bottomLeft, bottomRight, topRight});
    AddTriangle({corners[0], corners[2], corners[3]}, {bottomLeft, topRight, topLeft});
}

void QuadBatch::Flush(GLuint texture, glm::vec4 tint) {
    gl.Enable(GL_BLEND);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    Draw(textured_, tint);
}

void QuadBatch::FlushSolid(glm::vec4 tint) {
    // Blending an opaque colour writes that colour; skipping it saves reading every pixel back.
    if (tint.a >= 1.0f) {
        gl.Disable(GL_BLEND);
    } else {
        gl.Enable(GL_BLEND);
    }
    Draw(solid_, tint);
}

void QuadBatch::Draw(const Program& program, glm::vec4 tint) {
    if (vertices_.empty() || !program.program.IsValid()) {
        // Vertices that cannot be drawn are dropped here, or they would turn up in the next flush
        // under another texture or tint.
        vertices_.clear();
        return;
    }
    buffer_.Upload(vertices_.data(), static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)));
    program.program.Use();
    GlProgram::Set(program.transform, transform_);
    GlProgram::Set(program.tint, tint);
    gl.BindVertexArray(vertexArray_.Id());
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    gl.BindVertexArray(0);
    // Clearing keeps the vector's capacity, so later batches refill it without allocating until
    // one outgrows it.
    vertices_.clear();
    ++drawCalls_;
}

} // namespace sky::platform
