// How renderers become draws: one walk over the live renderers sorts each into its batch, the
// batches are laid end to end in one instance buffer, and each camera binds a batch's slice of
// it as per-instance attributes of its shape. Lists keep their capacity from frame to frame.
#include "platform/backend/gl/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/trigonometric.hpp>

#include "platform/backend/gl/GlShaders.h"
#include "platform/backend/gl/PrimitiveGeometry.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace sky::platform {

namespace {

// Colours this close to opaque draw as opaque: a colour read from a file as 0.999 should not
// lose its depth writes.
constexpr float OpaqueAlpha = 0.999f;

// Lit is the one kind that casts shadows or reads the shadow map when opaque. Unlit and Gradient
// share the unlit batches; Gather tells them apart only by the two colours it stores for a
// gradient.
enum class Shading { Lit, Unlit, Gradient };

// The shader name is compared exactly, letter case included. A renderer without a material and a
// name not listed here both fall back to Lit, so a misspelt shader still draws.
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

// The texture unit the shadow map is bound to while meshes draw (0 stays the passes' own).
constexpr GLint ShadowUnit = 1;
// Receivers push themselves this many texels along their normal before the lookup.
constexpr float NormalOffsetTexels = 1.5f;

// The three programs are built from the same two shader sources and differ only in the define
// passed in. If one of them is invalid, the constructor stops here, before uniforms are looked up
// and meshes are built.
MeshPass::MeshPass(std::string& error)
    : program_("mesh", shaders::MeshVertex, shaders::SceneFragment, error),
      shadowed_("shadowed mesh", shaders::MeshVertex, shaders::SceneFragment, error, shaders::ShadowDefine),
      sunlit_("sunlit mesh", shaders::MeshVertex, shaders::SceneFragment, error, shaders::SunlitDefine) {
    if (!program_.IsValid() || !shadowed_.IsValid() || !sunlit_.IsValid()) {
        return;
    }
    lit_ = program_.Uniform("uLit");
    shadowMatrix_ = shadowed_.Uniform("uShadowMatrix");
    shadowNormalOffset_ = shadowed_.Uniform("uShadowNormalOffset");
    shadowMap_ = shadowed_.Uniform("uShadowMap");

    // Each shape is stored twice: the fine cut at its own number, the coarse cut MeshKinds places
    // later. Shape 2 thus has its fine mesh at 2 and its coarse one at MeshKinds + 2. Gather and
    // DrawCasterRange compute their indices from this layout.
    for (int kind = 0; kind < MeshKinds; ++kind) {
        const auto shape = static_cast<PrimitiveMesh>(kind);
        meshes_[static_cast<std::size_t>(kind)] = Upload(BuildPrimitive(shape, Tessellation::Fine));
        meshes_[static_cast<std::size_t>(MeshKinds + kind)] =
            Upload(BuildPrimitive(shape, Tessellation::Coarse));
    }
    gl.BindVertexArray(0);

    // These reservations are starting sizes, not limits: a scene with more renderers grows the
    // lists, and the larger capacity is kept afterwards.
    for (std::vector<Instance>& list : gathering_) {
        list.reserve(InstanceCapacity / 4);
    }
    for (std::vector<Instance>& list : gatheringMoving_) {
        list.reserve(InstanceCapacity / 16);
    }
    for (std::vector<Instance>& list : gatheringNonCasters_) {
        list.reserve(InstanceCapacity / 16);
    }
    staged_.reserve(InstanceCapacity);
    settledModels_.reserve(InstanceCapacity);
    viewStaged_.reserve(InstanceCapacity);
    casterBoxes_.reserve(InstanceCapacity);
    casterIndices_.reserve(InstanceCapacity);
    sunlitList_.reserve(InstanceCapacity);
    shadowedList_.reserve(InstanceCapacity);
    piecedList_.reserve(InstanceCapacity / 16);
    pieces_.reserve(InstanceCapacity);
}

// Builds one vertex array with its vertex and index buffers. Indices are 16-bit, which is why the
// draws pass GL_UNSIGNED_SHORT and why a mesh can address at most 65536 vertices.
MeshPass::GpuMesh MeshPass::Upload(const MeshGeometry& geometry) {
    GpuMesh mesh;
    mesh.vertexArray = MakeVertexArray();
    mesh.vertices = MakeBuffer();
    mesh.indices = MakeBuffer();
    mesh.indexCount = static_cast<GLsizei>(geometry.indices.size());

    // The vertex array has to be bound before the index buffer: the GL_ELEMENT_ARRAY_BUFFER
    // binding is stored in the bound vertex array, and later draws bind only the vertex array.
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
    // The per-instance attributes: enabled and stepped once per instance here; their pointers
    // move to each batch's slice when it draws.
    for (GLuint location = shaders::InstanceModel; location <= shaders::InstanceBottomColor; ++location) {
        gl.EnableVertexAttribArray(location);
        gl.VertexAttribDivisor(location, 1);
    }
    // Unbound so that an index buffer bound by later code does not replace the one recorded in
    // this vertex array.
    gl.BindVertexArray(0);
    return mesh;
}

// Gives each shape four neighbouring batches: lit opaque, lit see-through, unlit opaque, unlit
// see-through. Shape 3 gets 12 to 15: lit and opaque is (3 * 2 + 0) * 2 + 0 = 12, unlit and
// see-through is (3 * 2 + 1) * 2 + 1 = 15. Code that reads the shape or the kind back from a batch
// number depends on this order.
int MeshPass::BatchOf(int shape, bool lit, bool seeThrough) {
    return (shape * 2 + (lit ? 0 : 1)) * 2 + (seeThrough ? 1 : 0);
}

// Decides whether the coarse cut will do, for the three round shapes only. It answers false, and
// so keeps the fine cut, when Prepare had no usable viewer and when the shape's centre is level
// with the viewer or behind it.
bool MeshPass::LooksSmall(PrimitiveMesh mesh, const glm::mat4& model) const {
    if (pixelsPerUnitAtOne_ <= 0.0f || (mesh != PrimitiveMesh::Sphere && mesh != PrimitiveMesh::Capsule &&
                                        mesh != PrimitiveMesh::Cylinder)) {
        return false;
    }
    // Distance along the viewing direction, not the straight line to the object, because
    // perspective shrinks things by this depth.
    const float depth = glm::dot(glm::vec3(model[3]) - viewerPosition_, viewerForward_);
    if (depth <= 0.0f) {
        return false;
    }
    // Half the shape's longest side, in world units and then in pixels at its distance.
    const glm::vec3 half = LocalBoundsOf(mesh).extents;
    // The length of each matrix column is the world scale of that local axis, so rotation does not
    // affect the result. The largest of the three scaled half sides counts.
    const float reach =
        std::max({glm::length(glm::vec3(model[0])) * half.x, glm::length(glm::vec3(model[1])) * half.y,
                  glm::length(glm::vec3(model[2])) * half.z});
    // The on-screen radius is reach * pixelsPerUnitAtOne_ / depth; multiplying the limit by depth
    // instead avoids the division. With 540 pixels per unit at distance one, a reach of 0.5 at
    // depth 20 covers 13.5 pixels.
    return reach * pixelsPerUnitAtOne_ < SmallRadiusPixels * depth;
}

// Puts one renderer into exactly one of three lists of its batch: lit opaque renderers that cast
// no shadow, casters that are moving, and everything else. That last list holds the settled
// casters in lit opaque batches and all renderers in the other batches. Prepare later joins the
// three lists in a fixed order.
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
    // One see-through end is enough to make a whole gradient see-through. An alpha of exactly
    // 0.999 still counts as opaque, 0.99 does not.
    const bool seeThrough = instance.color.a < OpaqueAlpha || instance.bottomColor.a < OpaqueAlpha;
    const bool lit = shading == Shading::Lit;
    // The cut becomes part of the batch number, so a caster that changes between fine and coarse
    // moves to another batch. SettledLayerHolds then finds different counts and the settled layer
    // is drawn again.
    const int shape = LooksSmall(renderer.mesh, instance.model) ? MeshKinds + mesh : mesh;
    const auto batch = static_cast<std::size_t>(BatchOf(shape, lit, seeThrough));
    // These still receive shadows and are drawn with their batch. They are kept apart so that the
    // casters of a batch stay contiguous, and they return early so that they do not widen
    // casterBounds_.
    if (lit && !seeThrough && !renderer.castShadows) {
        gatheringNonCasters_[batch].push_back(instance);
        return;
    }
    const bool casts = lit && !seeThrough;
    const Transform& pose = renderer.GetTransform();
    // Both tests must hold for a caster to count as moving. Say the settled layer has stamp 100
    // and StillSince() gives 150: a last change at 160 makes it a mover, one at 140 makes it a
    // rested mover that joins the settled list, and one at 90 means it was settled all along.
    if (casts && pose.WorldPoseChangedInWalkSince(settledStamp_) &&
        pose.WorldPoseChangedInWalkSince(StillSince())) {
        gatheringMoving_[batch].push_back(instance);
    } else {
        // A caster that moved since the settled layer was drawn but has stood still long
        // enough since is laid out with the settled ones: the layer is drawn again with it.
        if (casts && pose.WorldPoseChangedInWalkSince(settledStamp_)) {
            ++restedMovers_;
        }
        gathering_[batch].push_back(instance);
    }
    if (casts) {
        const MeshBounds bounds = LocalBoundsOf(renderer.mesh).Transformed(instance.model);
        // The first caster replaces the box instead of being merged with it; a merge would stretch
        // the union to include the reset value, wherever the casters really are.
        if (casterCount_ == 0) {
            casterBounds_ = bounds;
        } else {
            const glm::vec3 low = glm::min(casterBounds_.Min(), bounds.Min());
            const glm::vec3 high = glm::max(casterBounds_.Max(), bounds.Max());
            // Back from corners to centre and half size: a low of 2 and a high of 6 give centre 4
            // and extent 2.
            casterBounds_ = {(low + high) * 0.5f, (high - low) * 0.5f};
        }
        ++casterCount_;
    }
}

// Runs once per frame, before DrawShadowCasters and Draw, which both read the batches and staged
// instances it leaves behind. Renderers are gathered once for all cameras, so the choice between
// fine and coarse cuts is made for `viewer` and shared by each camera that draws afterwards.
void MeshPass::Prepare(RenderSystem& render, const Camera* viewer) {
    // Zero switches the coarse cuts off in LooksSmall. It stays zero without a viewer or with a
    // field of view that gives no positive tangent, which also keeps the division below from
    // dividing by zero.
    pixelsPerUnitAtOne_ = 0.0f;
    if (viewer != nullptr) {
        const Transform& pose = viewer->GetTransform();
        viewerPosition_ = pose.GetPosition();
        viewerForward_ = pose.Forward();
        const float tanHalfFov = std::tan(glm::radians(viewer->fieldOfView) * 0.5f);
        if (tanHalfFov > 0.0f) {
            // Pixels covered by one world unit at distance one. A view 1080 pixels high with a 90
            // degree field of view has a half-angle tangent of 1, giving 540.
            pixelsPerUnitAtOne_ = viewer->GetPixelRect().height * 0.5f / tanHalfFov;
        }
    }
    for (std::vector<Instance>& list : gathering_) {
        list.clear();
    }
    for (std::vector<Instance>& list : gatheringMoving_) {
        list.clear();
    }
    for (std::vector<Instance>& list : gatheringNonCasters_) {
        list.clear();
    }
    casterCount_ = 0;
    casterBounds_ = {};
    // The stamp as this frame starts to draw: StillFrames frames later, whatever has not
    // changed since has stood still that long.
    ++framesPrepared_;
    // A ring of stamps, one per frame: if StillFrames were 4, frame 9 would overwrite the slot of
    // frame 5. The stamp has to be stored before the walk, since Gather asks StillSince() for each
    // caster.
    stillSince_[framesPrepared_ % StillFrames] = Transform::LatestChangeStamp();
    restedMovers_ = 0;
    // No game code runs during the walk, so the transforms' change answers can be kept.
    Transform::BeginChangeWalk();
    render.Renderers().ForEach([this](MeshRenderer& renderer) { Gather(renderer); });

    staged_.clear();
    // Each batch becomes one slice of staged_, ordered settled casters, moving casters,
    // non-casters. With 5, 2 and 3 of them starting at 40, the slice covers 40 to 49, settled is
    // 5, casters is 7 and count is 10. The shadow code draws sub-ranges by these numbers, so
    // changing the order of the inserts would put the wrong renderers into the shadow map.
    for (int batch = 0; batch < BatchCount; ++batch) {
        const auto index = static_cast<std::size_t>(batch);
        const std::vector<Instance>& list = gathering_[index];
        const std::vector<Instance>& moving = gatheringMoving_[index];
        const std::vector<Instance>& rest = gatheringNonCasters_[index];
        const bool casting = IsLitBatch(batch) && !IsSeeThroughBatch(batch);
        Batch& slice = batches_[index];
        slice.first = staged_.size();
        slice.count = list.size() + moving.size() + rest.size();
        // In unlit and see-through batches the first list holds renderers that cast nothing, so
        // both caster counts are zero there even when the slice is not empty.
        slice.settled = casting ? list.size() : 0;
        slice.casters = casting ? list.size() + moving.size() : 0;
        staged_.insert(staged_.end(), list.begin(), list.end());
        staged_.insert(staged_.end(), moving.begin(), moving.end());
        staged_.insert(staged_.end(), rest.begin(), rest.end());
    }
    if (program_.IsValid()) {
        instanceBuffer_.Upload(staged_.data(), static_cast<GLsizeiptr>(staged_.size() * sizeof(Instance)));
    }
}

// Counts the batches that hold something. With shadows on, Draw can issue more calls than this,
// because a lit opaque batch may split into groups and pieces.
int MeshPass::DrawCount() const {
    int draws = 0;
    for (const Batch& batch : batches_) {
        draws += batch.count > 0 ? 1 : 0;
    }
    return draws;
}

// `skip` counts instances from the start of the batch's slice, which lets DrawCasterRange begin at
// the moving casters.
void MeshPass::BindBatch(int batch, const GpuMesh& mesh, std::size_t skip) const {
    BindInstances(mesh, instanceBuffer_.Id(), batches_[static_cast<std::size_t>(batch)].first + skip);
}

// Points the instance attributes at `first` by adding its byte offset to each pointer, because
// DrawElementsInstanced has no parameter for a starting instance. The vertex array stays bound for
// the draw that follows.
void MeshPass::BindInstances(const GpuMesh& mesh, GLuint buffer, std::size_t first) {
    gl.BindVertexArray(mesh.vertexArray.Id());
    // Has to come before the pointer calls: each VertexAttribPointer records the buffer bound to
    // GL_ARRAY_BUFFER at that moment.
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = first * sizeof(Instance);
    // A 4x4 matrix attribute takes four consecutive locations, one per column, so each column gets
    // its own pointer one vec4 further on.
    for (GLuint column = 0; column < 4; ++column) {
        gl.VertexAttribPointer(
            shaders::InstanceModel + column, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
    }
    gl.VertexAttribPointer(shaders::InstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    gl.VertexAttribPointer(shaders::InstanceBottomColor, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(base + offsetof(Instance, bottomColor)));
}

void MeshPass::DrawBatch(int batch, GLint lit) const {
    const Batch& slice = batches_[static_cast<std::size_t>(batch)];
    if (slice.count == 0) {
        return;
    }
    const GpuMesh& mesh = meshes_[static_cast<std::size_t>(MeshOfBatch(batch))];
    GlProgram::Set(lit, IsLitBatch(batch) ? 1 : 0);
    BindBatch(batch, mesh);
    gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                             static_cast<GLsizei>(slice.count));
}

// Tells whether the settled casters are exactly those the layer was drawn with: same light matrix,
// same number per batch, same model matrices in the same order. Comparison is exact, so the
// slightest change, or a different walk order, only costs a redraw of the layer.
bool MeshPass::SettledLayerHolds(const ShadowFrame& frame) const {
    if (!settledDrawn_ || frame.worldToLight != settledFrame_.worldToLight) {
        return false;
    }
    auto drawn = settledModels_.begin();
    for (int batch = 0; batch < BatchCount; ++batch) {
        const Batch& slice = batches_[static_cast<std::size_t>(batch)];
        // Checked before the matrices are compared, because it also keeps `drawn` in range:
        // settledModels_ holds exactly as many entries as these counts add up to.
        if (slice.settled != settledCounts_[static_cast<std::size_t>(batch)]) {
            return false;
        }
        for (std::size_t i = slice.first; i < slice.first + slice.settled; ++i, ++drawn) {
            if (staged_[i].model != *drawn) {
                return false;
            }
        }
    }
    return true;
}

// Draws the casters from `from` up to but not including `to`, both counted from the start of the
// batch's slice. An empty range draws nothing, so callers need not check for batches without
// casters.
void MeshPass::DrawCasterRange(int batch, std::size_t from, std::size_t to) const {
    if (from >= to) {
        return;
    }
    // The sun's texels are far coarser than the difference between the cuts.
    const GpuMesh& mesh = meshes_[static_cast<std::size_t>(MeshKinds + MeshOfBatch(batch) % MeshKinds)];
    BindBatch(batch, mesh, from);
    gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                             static_cast<GLsizei>(to - from));
}

// The box around all moving casters. It needs at least one: with none, the starting values would
// survive and give negative extents. DrawShadowCasters calls it only when there are more casters
// than settled models, which guarantees a mover.
MeshBounds MeshPass::MovingBounds() const {
    glm::vec3 low(1e30f);
    glm::vec3 high(-1e30f);
    for (int batch = 0; batch < BatchCount; ++batch) {
        const Batch& slice = batches_[static_cast<std::size_t>(batch)];
        const MeshBounds local = LocalBoundsOf(static_cast<PrimitiveMesh>(MeshOfBatch(batch) % MeshKinds));
        for (std::size_t i = slice.first + slice.settled; i < slice.first + slice.casters; ++i) {
            const MeshBounds bounds = local.Transformed(staged_[i].model);
            low = glm::min(low, bounds.Min());
            high = glm::max(high, bounds.Max());
        }
    }
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

// Fills the shadow map in one of three ways: every caster into the full layer while the light's
// box is changing, the settled layer alone when nothing moves, or the moving casters over the
// settled layer. Returns false when there is no map to read this frame. It also stores lastFrame_,
// which PlanReceivers uses, so it must run before a Draw with shadows.
bool MeshPass::DrawShadowCasters(ShadowMap& shadows, const ShadowFrame& frame) {
    if (!program_.IsValid() || casterCount_ == 0 || !frame.valid) {
        return false;
    }
    // Counts how many frames in a row the light matrix has been exactly the same; the first frame
    // with a new matrix counts as 0.
    boxHeldFrames_ = frame.worldToLight == lastFrame_.worldToLight ? boxHeldFrames_ + 1 : 0;
    lastFrame_ = frame;
    const bool boxHeld = boxHeldFrames_ >= BoxHeldFrames;
    // Moving casters that have come to rest join the layer.
    const bool holds = SettledLayerHolds(frame) && restedMovers_ == 0;
    if (!holds && !boxHeld) {
        // The box moves or has only just stopped (the camera follows, a caster reaches past the
        // others): a kept layer would be drawn anew every few frames, so every caster goes
        // straight into the full layer.
        settledDrawn_ = false;
        if (!shadows.Begin(frame, ShadowMap::Layer::Full, ShadowMap::Start::Cleared)) {
            return false;
        }
        for (int batch = 0; batch < BatchCount; ++batch) {
            DrawCasterRange(batch, 0, batches_[static_cast<std::size_t>(batch)].casters);
        }
        gl.BindVertexArray(0);
        shadows.End();
        return true;
    }
    if (!holds) {
        // On failure the layer is marked as not drawn, so the next frame does not take it for a
        // match.
        if (!shadows.Begin(frame, ShadowMap::Layer::Settled)) {
            settledDrawn_ = false;
            return false;
        }
        // Records counts and matrices in the same batch and slice order in which SettledLayerHolds
        // reads them back; the two loops have to stay in step.
        settledModels_.clear();
        for (int batch = 0; batch < BatchCount; ++batch) {
            const Batch& slice = batches_[static_cast<std::size_t>(batch)];
            settledCounts_[static_cast<std::size_t>(batch)] = slice.settled;
            for (std::size_t i = slice.first; i < slice.first + slice.settled; ++i) {
                settledModels_.push_back(staged_[i].model);
            }
            DrawCasterRange(batch, 0, slice.settled);
        }
        gl.BindVertexArray(0);
        shadows.End();
        settledDrawn_ = true;
        settledFrame_ = frame;
        // Whatever moved in the last frames stays with the moving casters, so that one moving
        // by fits and starts does not make the layer be drawn again each time it stops.
        settledStamp_ = StillSince();
    }
    // Equal numbers mean there are no moving casters: 30 casters with 30 settled models need only
    // the settled layer, while 32 leave 2 movers to be drawn over it.
    if (casterCount_ == settledModels_.size()) {
        shadows.ReadSettled(frame);
        return true;
    }
    if (!shadows.BeginOverSettled(frame, MovingBounds())) {
        return false;
    }
    for (int batch = 0; batch < BatchCount; ++batch) {
        const Batch& slice = batches_[static_cast<std::size_t>(batch)];
        DrawCasterRange(batch, slice.settled, slice.casters);
    }
    gl.BindVertexArray(0);
    shadows.End();
    return true;
}

// Whether the shadow of a caster other than the receiver itself enters `box`. Both indices refer
// to staged_, which is how the receiver's own box is recognised. The first hit settles the answer.
bool MeshPass::AnyShadowReaches(std::size_t receiver, const MeshBounds& box) const {
    for (std::size_t c = 0; c < casterBoxes_.size(); ++c) {
        if (casterIndices_[c] != receiver && ShadowReachInto(casterBoxes_[c], lastFrame_.travel, box)) {
            return true;
        }
    }
    return false;
}

// Marks on screen where shadows reach a large receiver, then splits its rectangle into shadowed
// and sunlit pieces. False means no pieces were added, for either of two reasons: no shadow
// touches it, or too little would stay unshadowed. PlanReceivers tells them apart by asking
// bands_.AnyMarked() right afterwards, so bands_ must keep its marks until then.
bool MeshPass::CutIntoPieces(std::size_t receiver, const MeshBounds& box, bool boxFaces,
                             const CameraView& view, const PixelRect& screen) {
    bands_.Begin(screen);
    for (std::size_t c = 0; c < casterBoxes_.size(); ++c) {
        if (casterIndices_[c] == receiver) {
            continue;
        }
        const std::optional<MeshBounds> reach = ShadowReachInto(casterBoxes_[c], lastFrame_.travel, box);
        if (!reach) {
            continue;
        }
        if (!boxFaces) {
            MarkReach(*reach, view, ReachSplits);
            continue;
        }
        // Only the receiver's surface shows: the shadow's reach on each face the camera sees. A
        // shadow passing through the box (a caster standing on it, a low sun) reaches far less of
        // its top than of its inside.
        for (int axis = 0; axis < 3; ++axis) {
            for (const bool high : {false, true}) {
                // A face shows only when the eye is beyond its plane. For a box from 0 to 2 in
                // height and an eye at 5, the top passes (5 > 2) and the bottom does not (5 < 0 is
                // false). At most one face per axis passes, so at most three in all.
                const float plane = high ? box.Max()[axis] : box.Min()[axis];
                const bool facesEye = high ? view.position[axis] > plane : view.position[axis] < plane;
                if (!facesEye) {
                    continue;
                }
                // The box flattened onto this face, with no thickness along the axis, so that only
                // what lands on the surface is marked.
                MeshBounds face = box;
                face.center[axis] = plane;
                face.extents[axis] = 0.0f;
                if (const std::optional<MeshBounds> onFace =
                        ShadowReachInto(casterBoxes_[c], lastFrame_.travel, face)) {
                    MarkReach(*onFace, view, ReachSplits);
                }
            }
        }
    }
    // Pieces are worth their draws only where they leave a good part of the receiver unread.
    if (!bands_.AnyMarked() || bands_.UnmarkedArea() < PiecedMinPixels / 2) {
        return false;
    }
    // For now the receiver's place in piecedList_, which is why the caller must append it there
    // straight after a true result. PlanReceivers turns it into an index into viewStaged_ once the
    // group sizes are known.
    const std::size_t instance = piecedList_.size();
    bands_.ForEachPiece([&](const PixelRect& rect, bool shadowed) {
        pieces_.push_back({instance, rect, shadowed});
    });
    return true;
}

// Whether the world box of an instance matches its real faces, so that CutIntoPieces may work face
// by face. Only the flat-sided shapes qualify.
bool MeshPass::IsAxisAlignedBox(int batch, const glm::mat4& model) {
    const auto mesh = static_cast<PrimitiveMesh>(MeshOfBatch(batch) % MeshKinds);
    if (mesh != PrimitiveMesh::Box && mesh != PrimitiveMesh::Plane && mesh != PrimitiveMesh::Quad) {
        return false;
    }
    // Each local axis along one world axis (turned by quarter turns at most): the world box is
    // then the shape's own, face for face.
    for (int column = 0; column < 3; ++column) {
        const glm::vec3 axis(model[column]);
        // The largest component, so the tolerance below scales with the object. A column (0, 0, 2)
        // has one component above 0.000002 and passes; one turned by 45 degrees, about (0.7, 0,
        // 0.7), has two and fails.
        const float length = std::max({std::abs(axis.x), std::abs(axis.y), std::abs(axis.z)});
        int along = 0;
        for (int row = 0; row < 3; ++row) {
            along += std::abs(axis[row]) > length * 1e-6f ? 1 : 0;
        }
        if (along > 1) {
            return false;
        }
    }
    return true;
}

// Marks the screen area of a reach, halving the box up to `splits` times while its rectangle is
// still large. Each level doubles the marks at most, so 2 splits give no more than 4. Parts that
// fall off screen are dropped.
void MeshPass::MarkReach(const MeshBounds& reach, const CameraView& view, int splits) {
    const PixelRect screen = ScreenRectOf(reach, view.worldToClip, viewportPixels_);
    if (screen.Empty()) {
        return;
    }
    // A box seen at a slant covers far less of the screen than the rectangle around it: halves
    // along its longest side follow its outline closer.
    constexpr int Loose = 2 * ShadowBands::CellPixels;
    if (splits > 0 && (screen.x1 - screen.x0 > Loose || screen.y1 - screen.y0 > Loose)) {
        const glm::vec3& e = reach.extents;
        const int axis = e.x >= e.y && e.x >= e.z ? 0 : (e.y >= e.z ? 1 : 2);
        MeshBounds half = reach;
        // A side from 2 to 6 has centre 4 and extent 2; halving gives extent 1 with centres 3 and
        // 5, so the halves meet at 4 without a gap.
        half.extents[axis] *= 0.5f;
        half.center[axis] = reach.center[axis] - half.extents[axis];
        MarkReach(half, view, splits - 1);
        half.center[axis] = reach.center[axis] + half.extents[axis];
        MarkReach(half, view, splits - 1);
        return;
    }
    bands_.Mark(screen);
}

// Sorts the renderers of each lit opaque batch by how they need the shadow map: sunlit ones that
// skip it, shadowed ones that read it, and large ones cut into pieces of both kinds. The result
// depends on the camera's view, so it is worked out anew for each Draw with shadows.
void MeshPass::PlanReceivers(const CameraView& view) {
    // The pixels GL's viewport and scissor get for this camera.
    viewportPixels_ = PixelRect::Rounded(view.pixels);
    // Caster boxes grow by a few shadow texels on each side, so that a receiver just beside a
    // shadow's edge still counts as reached and reads the map.
    const float grow = lastFrame_.texelSize * ReachTexels;
    casterBoxes_.clear();
    casterIndices_.clear();
    for (int batch = 0; batch < BatchCount; ++batch) {
        const Batch& slice = batches_[static_cast<std::size_t>(batch)];
        const MeshBounds local = LocalBoundsOf(static_cast<PrimitiveMesh>(MeshOfBatch(batch) % MeshKinds));
        for (std::size_t i = slice.first; i < slice.first + slice.casters; ++i) {
            MeshBounds box = local.Transformed(staged_[i].model);
            box.extents += glm::vec3(grow);
            casterBoxes_.push_back(box);
            casterIndices_.push_back(i);
        }
    }

    viewStaged_.clear();
    pieces_.clear();
    sunlitCount_ = 0;
    piecedCount_ = 0;
    for (int batch = 0; batch < BatchCount; ++batch) {
        ReceiverGroups& groups = receiverGroups_[static_cast<std::size_t>(batch)];
        groups = {};
        groups.first = viewStaged_.size();
        groups.firstPiece = pieces_.size();
        // These batches are drawn whole by DrawBatch from the shared instance buffer, so their
        // groups stay empty.
        if (!IsLitBatch(batch) || IsSeeThroughBatch(batch)) {
            continue;
        }
        const Batch& slice = batches_[static_cast<std::size_t>(batch)];
        const MeshBounds local = LocalBoundsOf(static_cast<PrimitiveMesh>(MeshOfBatch(batch) % MeshKinds));
        sunlitList_.clear();
        shadowedList_.clear();
        piecedList_.clear();
        // Runs over the whole slice, not only its casters: renderers that cast nothing can still
        // stand in shadow.
        for (std::size_t i = slice.first; i < slice.first + slice.count; ++i) {
            const MeshBounds box = local.Transformed(staged_[i].model);
            const PixelRect screen = ScreenRectOf(box, view.worldToClip, viewportPixels_);
            if (!skipUnreached_) {
                shadowedList_.push_back(i);
            } else if (screen.Empty()) {
                // Off screen: whatever it draws with, no pixel reads the map.
                sunlitList_.push_back(i);
            } else if (screen.Area() >= PiecedMinPixels) {
                // Only receivers covering many pixels are worth the costlier cutting test; smaller
                // ones get a plain yes or no from AnyShadowReaches.
                if (CutIntoPieces(i, box, IsAxisAlignedBox(batch, staged_[i].model), view, screen)) {
                    piecedList_.push_back(i);
                } else {
                    (bands_.AnyMarked() ? shadowedList_ : sunlitList_).push_back(i);
                }
            } else {
                (AnyShadowReaches(i, box) ? shadowedList_ : sunlitList_).push_back(i);
            }
        }
        groups.sunlit = sunlitList_.size();
        groups.shadowed = shadowedList_.size();
        groups.pieced = piecedList_.size();
        groups.pieceCount = pieces_.size() - groups.firstPiece;
        // drawReceivers computes its offsets from this order: sunlit, shadowed, pieced.
        for (const std::vector<std::size_t>* list : {&sunlitList_, &shadowedList_, &piecedList_}) {
            for (const std::size_t i : *list) {
                viewStaged_.push_back(staged_[i]);
            }
        }
        // With the batch starting at 100, 6 sunlit and 3 shadowed renderers, the pieced ones begin
        // at 109, so a piece stored with instance 1 ends up pointing at 110.
        const std::size_t piecedFirst = groups.first + groups.sunlit + groups.shadowed;
        for (std::size_t p = groups.firstPiece; p < pieces_.size(); ++p) {
            pieces_[p].instance += piecedFirst;
        }
        sunlitCount_ += groups.sunlit;
        piecedCount_ += groups.pieced;
    }
    viewInstanceBuffer_.Upload(viewStaged_.data(),
                               static_cast<GLsizeiptr>(viewStaged_.size() * sizeof(Instance)));
}

// Draws everything for one camera, opaque batches first, then see-through ones over them. Without
// `shadows` each batch goes through the plain program in a single call. With it, the receivers are
// planned first and lit opaque batches are drawn from the camera's own instance buffer.
void MeshPass::Draw(const CameraView& view, const ShadowMap* shadows) {
    if (!program_.IsValid() || staged_.empty()) {
        return;
    }
    if (shadows != nullptr) {
        PlanReceivers(view);
    }
    // Which program is in use: batches switch only when the batch order makes them.
    enum class Using { Plain, Shadowed, Sunlit };
    // Has to agree with the program_.Use call below: `use` returns early when the wanted program
    // is already current, so a wrong start would leave the first batches without their program.
    Using inUse = Using::Plain;
    GLint lit = lit_[program_.Use(view)];
    const auto use = [&](Using wanted) {
        if (wanted == inUse) {
            return;
        }
        inUse = wanted;
        // Only the plain program has uLit looked up. OpenGL ignores a uniform set at location -1,
        // so DrawBatch can pass `lit` on whichever program is current.
        lit = -1;
        if (wanted == Using::Shadowed) {
            const SceneProgram::Variant variant = shadowed_.Use(view);
            GlProgram::Set(shadowMatrix_[variant], shadows->WorldToTexture());
            // Turns the offset from texels into world units: a texel of 0.04 gives 0.06.
            GlProgram::Set(shadowNormalOffset_[variant], shadows->TexelSize() * NormalOffsetTexels);
            GlProgram::Set(shadowMap_[variant], ShadowUnit);
        } else if (wanted == Using::Sunlit) {
            sunlit_.Use(view);
        } else {
            lit = lit_[program_.Use(view)];
        }
    };
    const auto drawInstances = [&](int batch, std::size_t first, std::size_t count) {
        const GpuMesh& mesh = meshes_[static_cast<std::size_t>(MeshOfBatch(batch))];
        BindInstances(mesh, viewInstanceBuffer_.Id(), first);
        gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                 static_cast<GLsizei>(count));
    };
    // A lit opaque batch with shadows: its sunlit renderers, its shadowed ones, then the pieces.
    const auto drawReceivers = [&](int batch) {
        const ReceiverGroups& groups = receiverGroups_[static_cast<std::size_t>(batch)];
        if (groups.sunlit > 0) {
            use(Using::Sunlit);
            drawInstances(batch, groups.first, groups.sunlit);
        }
        if (groups.shadowed > 0) {
            use(Using::Shadowed);
            drawInstances(batch, groups.first + groups.sunlit, groups.shadowed);
        }
        if (groups.pieceCount == 0) {
            return;
        }
        // A receiver is drawn once per piece, each time with the scissor narrowed to that piece's
        // rectangle, so only the shadowed parts pay for the map lookup.
        for (std::size_t p = groups.firstPiece; p < groups.firstPiece + groups.pieceCount; ++p) {
            const Piece& piece = pieces_[p];
            use(piece.shadowed ? Using::Shadowed : Using::Sunlit);
            const PixelRect r = piece.rect.Intersected(viewportPixels_);
            gl.Scissor(r.x0, r.y0, r.Width(), r.Height());
            drawInstances(batch, piece.instance, 1);
        }
        // Back to the camera's full rectangle; otherwise the following batches would be clipped to
        // the last piece.
        const PixelRect& v = viewportPixels_;
        gl.Scissor(v.x0, v.y0, v.Width(), v.Height());
    };
    if (shadows != nullptr) {
        gl.ActiveTexture(GL_TEXTURE0 + ShadowUnit);
        gl.BindTexture(GL_TEXTURE_2D, shadows->Texture());
        // Unit 0 is made active again because the other passes bind their own textures there.
        gl.ActiveTexture(GL_TEXTURE0);
    }

    gl.Enable(GL_DEPTH_TEST);
    gl.Enable(GL_CULL_FACE);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    for (int batch = 0; batch < BatchCount; ++batch) {
        if (IsSeeThroughBatch(batch) || batches_[static_cast<std::size_t>(batch)].count == 0) {
            continue;
        }
        if (shadows != nullptr && IsLitBatch(batch)) {
            drawReceivers(batch);
        } else {
            use(Using::Plain);
            DrawBatch(batch, lit);
        }
    }
    // See-through renderers test against the opaque ones but do not hide each other; they keep
    // their order, so they all read the map.
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    for (int batch = 0; batch < BatchCount; ++batch) {
        if (IsSeeThroughBatch(batch) && batches_[static_cast<std::size_t>(batch)].count > 0) {
            // See-through batches are drawn whole from the shared instance buffer, with no split
            // into sunlit and shadowed groups, since regrouping would change their order.
            use(shadows != nullptr && IsLitBatch(batch) ? Using::Shadowed : Using::Plain);
            DrawBatch(batch, lit);
        }
    }
    // Depth writes come back on for whatever draws next; while the mask is off, even clearing the
    // depth buffer has no effect.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_CULL_FACE);
    gl.BindVertexArray(0);
    // The map is unbound so that it is not still attached for reading when a later frame renders
    // into it.
    if (shadows != nullptr) {
        gl.ActiveTexture(GL_TEXTURE0 + ShadowUnit);
        gl.BindTexture(GL_TEXTURE_2D, 0);
        gl.ActiveTexture(GL_TEXTURE0);
    }
}

} // namespace sky::platform
