// MeshPass: draws the frame's mesh renderers. Renderers are sorted into batches by shape, by
// program (lit, or unlit for "Unlit" and "Gradient") and by whether they are see-through, and
// each batch is one instanced draw; opaque batches go first, see-through ones after them
// without writing depth. Colours come from MeshRenderer::GetDrawColor (property block over
// shared material). Lit opaque renderers that cast shadows lead their batch, so the sun's depth
// pass draws the front of each such batch and nothing else; with a shadow map, lit batches draw
// with the shadowed program. Depends on SceneProgram, ShadowMap, GlObjects and PrimitiveGeometry.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backend/gl/CameraView.h"
#include "platform/backend/gl/GlObjects.h"
#include "platform/backend/gl/SceneProgram.h"
#include "platform/backend/gl/ShadowMap.h"
#include "platform/render/MeshBounds.h"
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
    // Draws the shadow casters Prepare gathered into `shadows` for its frame; false when there
    // was nothing to draw or the map could not be bound.
    bool DrawShadowCasters(ShadowMap& shadows, const ShadowFrame& frame) const;
    // Draws what Prepare gathered for one camera; its viewport is already set. Lit batches test
    // against `shadows` when given (filled for this camera).
    void Draw(const CameraView& view, const ShadowMap* shadows = nullptr) const;

    // Renderers gathered by the last Prepare, and the draws they took.
    [[nodiscard]] std::size_t InstanceCount() const { return staged_.size(); }
    [[nodiscard]] int DrawCount() const;
    // Renderers that cast shadows in the last Prepare, and the world box around them.
    [[nodiscard]] std::size_t CasterCount() const { return casterCount_; }
    [[nodiscard]] const MeshBounds& CasterBounds() const { return casterBounds_; }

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
        // The first `casters` of the batch cast shadows.
        std::size_t casters = 0;
    };

    // A batch's number packs its three keys, see-through last, so that even numbers are the
    // opaque batches: ((shape * 2) + unlit) * 2 + seeThrough.
    [[nodiscard]] static int BatchOf(PrimitiveMesh mesh, bool lit, bool seeThrough);
    [[nodiscard]] static int MeshOfBatch(int batch) { return batch / 4; }
    [[nodiscard]] static bool IsLitBatch(int batch) { return (batch / 2) % 2 == 0; }
    [[nodiscard]] static bool IsSeeThroughBatch(int batch) { return batch % 2 == 1; }
    void Gather(const MeshRenderer& renderer);
    // Points the shape's per-instance attributes at the batch's slice.
    void BindBatch(int batch) const;
    void DrawBatch(int batch, GLint lit) const;

    SceneProgram program_;
    std::array<GLint, SceneProgram::VariantCount> lit_{-1, -1};
    // The lit program reading the shadow map, and its own uniforms.
    SceneProgram shadowed_;
    std::array<GLint, SceneProgram::VariantCount> shadowMatrix_{-1, -1};
    std::array<GLint, SceneProgram::VariantCount> shadowNormalOffset_{-1, -1};
    std::array<GLint, SceneProgram::VariantCount> shadowMap_{-1, -1};

    std::array<GpuMesh, MeshKinds> meshes_;
    std::array<std::vector<Instance>, BatchCount> gathering_;
    // The lit opaque renderers that cast no shadow, laid out after each batch's casters.
    std::array<std::vector<Instance>, BatchCount> gatheringNonCasters_;
    std::size_t casterCount_ = 0;
    MeshBounds casterBounds_;
    std::vector<Instance> staged_;
    std::array<Batch, BatchCount> batches_{};
    StreamBuffer instanceBuffer_;
};

} // namespace sky::platform
