// Owners of GL objects (buffers, vertex arrays, textures, framebuffers): each deletes its object when it
// goes, so a pass holds them as plain members. Only valid while the context that made them is current, which
// the window guarantees for the renderer's whole life. Depends on GlFunctions.
#pragma once

#include <utility>

#include "platform/backend/gl/GlFunctions.h"

namespace sky::platform {

template <void (*Delete)(GLuint)> class GlObject {
public:
    GlObject() = default;
    explicit GlObject(GLuint id) : id_(id) {}
    GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            Reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    ~GlObject() { Reset(); }

    [[nodiscard]] GLuint Id() const { return id_; }

private:
    void Reset() {
        if (id_ != 0) {
            Delete(id_);
            id_ = 0;
        }
    }

    GLuint id_ = 0;
};

namespace detail {
inline void DeleteBuffer(GLuint id) {
    gl.DeleteBuffers(1, &id);
}
inline void DeleteVertexArray(GLuint id) {
    gl.DeleteVertexArrays(1, &id);
}
inline void DeleteTexture(GLuint id) {
    gl.DeleteTextures(1, &id);
}
inline void DeleteFramebuffer(GLuint id) {
    gl.DeleteFramebuffers(1, &id);
}
} // namespace detail

using GlBuffer = GlObject<detail::DeleteBuffer>;
using GlVertexArray = GlObject<detail::DeleteVertexArray>;
using GlTexture = GlObject<detail::DeleteTexture>;
using GlFramebuffer = GlObject<detail::DeleteFramebuffer>;

[[nodiscard]] inline GlBuffer MakeBuffer() {
    GLuint id = 0;
    gl.GenBuffers(1, &id);
    return GlBuffer(id);
}
[[nodiscard]] inline GlVertexArray MakeVertexArray() {
    GLuint id = 0;
    gl.GenVertexArrays(1, &id);
    return GlVertexArray(id);
}
[[nodiscard]] inline GlTexture MakeTexture() {
    GLuint id = 0;
    gl.GenTextures(1, &id);
    return GlTexture(id);
}
[[nodiscard]] inline GlFramebuffer MakeFramebuffer() {
    GLuint id = 0;
    gl.GenFramebuffers(1, &id);
    return GlFramebuffer(id);
}

// A vertex buffer rewritten every frame: it grows (never shrinks) to the largest upload seen,
// so a steady frame only copies into it.
class StreamBuffer {
public:
    StreamBuffer() : buffer_(MakeBuffer()) {}

    // Binds it as GL_ARRAY_BUFFER and copies `bytes` bytes into its start.
    void Upload(const void* data, GLsizeiptr bytes) {
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
        if (bytes > capacity_) {
            capacity_ = bytes;
            gl.BufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
        }
        if (bytes > 0) {
            gl.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
        }
    }
    [[nodiscard]] GLuint Id() const { return buffer_.Id(); }

private:
    GlBuffer buffer_;
    GLsizeiptr capacity_ = 0;
};

} // namespace sky::platform
