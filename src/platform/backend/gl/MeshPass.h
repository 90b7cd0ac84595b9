// MeshPass: draws the frame's mesh renderers. Renderers are sorted into batches by shape, by
// program (lit, or unlit for "Unlit" and "Gradient") and by whether they are see-through, and
// each batch is one instanced draw; opaque batches go first, see-through ones after them
// without writing depth. Colours come from MeshRenderer::GetDrawColor (property block over
// shared material). Depends on SceneProgram, GlObjects and PrimitiveGeometry.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backend/gl/CameraView.h"
#include "platform/backend/gl/GlObjects.h"
#include "platform/backend/gl/SceneProgram.h"
#include "platform/render/PrimitiveMesh.h"

namespace sky::platform {

class MeshRenderer;
class RenderSystem;

class MeshPass {
public:
    // Builds the program and uploads every built-in mesh; `error` is set when the program fails.
    explicit MeshPass(std::string& error);

    // Once per frame, before any camera draws: gathers the live renderers into batches and
    // uploads their instances.
    void Prepare(RenderSystem& render);
    // Draws what Prepare gathered for one camera; its viewport is already set.
    void Draw(const CameraView& view) const;

    // Renderers gathered by the last Prepare, and the draws they took.
    [[nodiscard]] std::size_t InstanceCount() const { return staged_.size(); }
    [[nodiscard]] int DrawCount() const;

private:
    static constexpr int MeshKinds = 6;
    // Shape x {lit, unlit} x {opaque, see-through}.
    static constexpr int BatchCount = MeshKinds * 2 * 2;
    // Room for a level's renderers before the lists first grow.
    static constexpr std::size_t InstanceCapacity = 1024;

    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        // The gradient's bottom colour; the colour again for solid materials.
        glm::vec4 bottomColor;
    };
    struct GpuMesh {
        GlVertexArray vertexArray;
        GlBuffer vertices;
        GlBuffer indices;
        GLsizei indexCount = 0;
    };
    struct Batch {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    // A batch's number packs its three keys, see-through last, so that even numbers are the
    // opaque batches: ((shape * 2) + unlit) * 2 + seeThrough.
    [[nodiscard]] static int BatchOf(PrimitiveMesh mesh, bool lit, bool seeThrough);
    [[nodiscard]] static int MeshOfBatch(int batch) { return batch / 4; }
    [[nodiscard]] static bool IsLitBatch(int batch) { return (batch / 2) % 2 == 0; }
    [[nodiscard]] static bool IsSeeThroughBatch(int batch) { return batch % 2 == 1; }
    void Gather(const MeshRenderer& renderer);
    void DrawBatch(int batch, GLint lit) const;

    SceneProgram program_;
    std::array<GLint, SceneProgram::VariantCount> lit_{-1, -1};

    std::array<GpuMesh, MeshKinds> meshes_;
    std::array<std::vector<Instance>, BatchCount> gathering_;
    std::vector<Instance> staged_;
    std::array<Batch, BatchCount> batches_{};
    StreamBuffer instanceBuffer_;
};

} // namespace sky::platform
