// How renderers become draws: one walk over the live renderers sorts each into its batch, the
// batches are laid end to end in one instance buffer, and each camera binds a batch's slice of
// it as per-instance attributes of its shape. Lists keep their capacity from frame to frame.
#include "platform/backend/gl/MeshPass.h"

#include <cstdint>
#include <string_view>

#include "platform/backend/gl/GlShaders.h"
#include "platform/backend/gl/PrimitiveGeometry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace sky::platform {

namespace {

// Colours this close to opaque draw as opaque: a colour read from a file as 0.999 should not
// lose its depth writes.
constexpr float OpaqueAlpha = 0.999f;

enum class Shading { Lit, Unlit, Gradient };

Shading ShadingOf(const Material* material) {
    if (material == nullptr) {
        return Shading::Lit;
    }
    const std::string_view shader = material->shader;
    if (shader == "Unlit") {
        return Shading::Unlit;
    }
    if (shader == "Gradient") {
        return Shading::Gradient;
    }
    return Shading::Lit;
}

} // namespace

MeshPass::MeshPass(std::string& error)
    : program_("mesh", shaders::MeshVertex, shaders::SceneFragment, error) {
    if (!program_.IsValid()) {
        return;
    }
    lit_ = program_.Uniform("uLit");

    for (int kind = 0; kind < MeshKinds; ++kind) {
        const MeshGeometry geometry = BuildPrimitive(static_cast<PrimitiveMesh>(kind));
        GpuMesh& mesh = meshes_[static_cast<std::size_t>(kind)];
        mesh.vertexArray = MakeVertexArray();
        mesh.vertices = MakeBuffer();
        mesh.indices = MakeBuffer();
        mesh.indexCount = static_cast<GLsizei>(geometry.indices.size());

        gl.BindVertexArray(mesh.vertexArray.Id());
        gl.BindBuffer(GL_ARRAY_BUFFER, mesh.vertices.Id());
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(MeshVertex)),
                      geometry.vertices.data(), GL_STATIC_DRAW);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.Id());
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint16_t)),
                      geometry.indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        gl.EnableVertexAttribArray(shaders::MeshPosition);
        gl.VertexAttribPointer(shaders::MeshPosition, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        gl.EnableVertexAttribArray(shaders::MeshNormal);
        gl.VertexAttribPointer(shaders::MeshNormal, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        gl.EnableVertexAttribArray(shaders::MeshHeight);
        gl.VertexAttribPointer(shaders::MeshHeight, 1, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offsetof(MeshVertex, height)));
        // The per-instance attributes: enabled and stepped once per instance here; their
        // pointers move to each batch's slice when it draws.
        for (GLuint location = shaders::InstanceModel; location <= shaders::InstanceBottomColor; ++location) {
            gl.EnableVertexAttribArray(location);
            gl.VertexAttribDivisor(location, 1);
        }
    }
    gl.BindVertexArray(0);

    for (std::vector<Instance>& list : gathering_) {
        list.reserve(InstanceCapacity / 4);
    }
    staged_.reserve(InstanceCapacity);
}

int MeshPass::BatchOf(PrimitiveMesh mesh, bool lit, bool seeThrough) {
    return (static_cast<int>(mesh) * 2 + (lit ? 0 : 1)) * 2 + (seeThrough ? 1 : 0);
}

void MeshPass::Gather(const MeshRenderer& renderer) {
    // A shape number from a bad file has nothing to draw.
    const int mesh = static_cast<int>(renderer.mesh);
    if (mesh < 0 || mesh >= MeshKinds) {
        return;
    }
    const Shading shading = ShadingOf(renderer.GetSharedMaterial());
    Instance instance;
    instance.model = renderer.GetTransform().LocalToWorldMatrix();
    if (shading == Shading::Gradient) {
        instance.color = renderer.GetDrawColor(0, "_TopColor").ToVec4();
        instance.bottomColor = renderer.GetDrawColor(0, "_BottomColor").ToVec4();
    } else {
        instance.color = renderer.GetDrawColor(0).ToVec4();
        instance.bottomColor = instance.color;
    }
    const bool seeThrough = instance.color.a < OpaqueAlpha || instance.bottomColor.a < OpaqueAlpha;
    gathering_[static_cast<std::size_t>(BatchOf(renderer.mesh, shading == Shading::Lit, seeThrough))]
        .push_back(instance);
}

void MeshPass::Prepare(RenderSystem& render) {
    for (std::vector<Instance>& list : gathering_) {
        list.clear();
    }
    render.Renderers().ForEach([this](MeshRenderer& renderer) { Gather(renderer); });

    staged_.clear();
    for (int batch = 0; batch < BatchCount; ++batch) {
        const std::vector<Instance>& list = gathering_[static_cast<std::size_t>(batch)];
        batches_[static_cast<std::size_t>(batch)] = {staged_.size(), list.size()};
        staged_.insert(staged_.end(), list.begin(), list.end());
    }
    if (program_.IsValid()) {
        instanceBuffer_.Upload(staged_.data(), static_cast<GLsizeiptr>(staged_.size() * sizeof(Instance)));
    }
}

int MeshPass::DrawCount() const {
    int draws = 0;
    for (const Batch& batch : batches_) {
        draws += batch.count > 0 ? 1 : 0;
    }
    return draws;
}

void MeshPass::DrawBatch(int batch, GLint lit) const {
    const Batch& slice = batches_[static_cast<std::size_t>(batch)];
    if (slice.count == 0) {
        return;
    }
    const GpuMesh& mesh = meshes_[static_cast<std::size_t>(MeshOfBatch(batch))];
    GlProgram::Set(lit, IsLitBatch(batch) ? 1 : 0);
    gl.BindVertexArray(mesh.vertexArray.Id());
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Id());
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = slice.first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
        gl.VertexAttribPointer(
            shaders::InstanceModel + column, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
    }
    gl.VertexAttribPointer(shaders::InstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    gl.VertexAttribPointer(shaders::InstanceBottomColor, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(base + offsetof(Instance, bottomColor)));
    gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                             static_cast<GLsizei>(slice.count));
}

void MeshPass::Draw(const CameraView& view) const {
    if (!program_.IsValid() || staged_.empty()) {
        return;
    }
    const GLint lit = lit_[program_.Use(view)];

    gl.Enable(GL_DEPTH_TEST);
    gl.Enable(GL_CULL_FACE);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    for (int batch = 0; batch < BatchCount; ++batch) {
        if (!IsSeeThroughBatch(batch)) {
            DrawBatch(batch, lit);
        }
    }
    // See-through renderers test against the opaque ones but do not hide each other.
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    for (int batch = 0; batch < BatchCount; ++batch) {
        if (IsSeeThroughBatch(batch)) {
            DrawBatch(batch, lit);
        }
    }
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_CULL_FACE);
    gl.BindVertexArray(0);
}

} // namespace sky::platform
