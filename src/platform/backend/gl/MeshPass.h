// MeshPass: draws the frame's mesh renderers. Renderers are sorted into batches by shape (round
// shapes that look small from the main camera in a coarser cut), by program (lit, or unlit for
// "Unlit" and "Gradient") and by whether they are see-through, and each batch is one instanced
// draw; opaque batches go first, see-through ones after them without writing depth. Colours
// come from MeshRenderer::GetDrawColor (property block over shared material). Lit opaque
// renderers that cast shadows lead their batch, those that have not moved since the shadow
// map's settled layer was drawn first, so the sun's depth pass draws slices at the front of such
// batches (in the coarse cut) and nothing else; with a shadow map, lit batches draw with the
// shadowed program. Reading the map is most of a software rasteriser's cost per pixel, so each
// camera first sorts the lit opaque receivers by where a caster's shadow can reach them
// (ShadowReach): those it cannot reach draw with the sunlit program, which shades them exactly as
// a lit lookup would without the read; a large one that shadows reach in part is drawn in
// scissored pieces (ShadowBands), only the pieces a shadow may fall on reading the map.
// Depends on SceneProgram, ShadowMap, GlObjects and PrimitiveGeometry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backend/gl/CameraView.h"
#include "platform/backend/gl/GlObjects.h"
#include "platform/backend/gl/PrimitiveGeometry.h"
#include "platform/backend/gl/SceneProgram.h"
#include "platform/backend/gl/ShadowMap.h"
#include "platform/render/MeshBounds.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/ShadowBands.h"
#include "platform/render/ShadowReach.h"

namespace sky::platform {

class Camera;
class MeshRenderer;
class RenderSystem;

class MeshPass {
public:
    // Builds the program and uploads every built-in mesh; `error` is set when the program fails.
    explicit MeshPass(std::string& error);

    // Once per frame, before any camera draws: gathers the live renderers into batches and
    // uploads their instances; round shapes that look small from `viewer` draw coarsely.
    void Prepare(RenderSystem& render, const Camera* viewer = nullptr);
    // Draws the shadow casters Prepare gathered into `shadows` for its frame; false when there
    // was nothing to draw or the map could not be bound. Casters that have not moved since the settled layer
    // was drawn are drawn into it only when it no longer holds exactly them for this box; the rest are drawn
    // over a copy of it.
    bool DrawShadowCasters(ShadowMap& shadows, const ShadowFrame& frame);
    // Draws what Prepare gathered for one camera; its viewport and scissor are already set to
    // the camera's pixels. Lit batches test against `shadows` when given (filled by
    // DrawShadowCasters this frame), where a shadow can reach them.
    void Draw(const CameraView& view, const ShadowMap* shadows = nullptr);

    // Renderers gathered by the last Prepare, and the draws they took.
    [[nodiscard]] std::size_t InstanceCount() const { return staged_.size(); }
    [[nodiscard]] int DrawCount() const;
    // Whether receivers no shadow reaches skip the map (on unless turned off): off, every lit
    // batch reads it, which draws the same pixels slower (tests and benchmarks compare).
    void SetSkipUnreachedShadows(bool skip) { skipUnreached_ = skip; }
    // Of the lit opaque renderers the last Draw with shadows drew: how many no shadow could reach,
    // how many were drawn in pieces and how many draws those pieces took.
    [[nodiscard]] std::size_t SunlitCount() const { return sunlitCount_; }
    [[nodiscard]] std::size_t PiecedCount() const { return piecedCount_; }
    [[nodiscard]] std::size_t PieceCount() const { return pieces_.size(); }
    // Renderers that cast shadows in the last Prepare, and the world box around them.
    [[nodiscard]] std::size_t CasterCount() const { return casterCount_; }
    [[nodiscard]] const MeshBounds& CasterBounds() const { return casterBounds_; }

private:
    static constexpr int MeshKinds = 6;
    // Each shape cut finely, then each cut coarsely: the coarse round shapes draw what looks
    // small from the main camera and every caster in the sun's depth pass.
    static constexpr int DrawnShapes = MeshKinds * 2;
    // Drawn shape x {lit, unlit} x {opaque, see-through}.
    static constexpr int BatchCount = DrawnShapes * 2 * 2;
    // Round shapes reaching less than this many pixels from their centre draw coarsely: the
    // coarse outline then strays from the fine one by under half a pixel.
    static constexpr float SmallRadiusPixels = 12.0f;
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
        // The first `casters` of the batch cast shadows, and of those the first `settled` have
        // not moved since the settled layer was drawn (or have come to rest since, when it is
        // about to be drawn again).
        std::size_t settled = 0;
        std::size_t casters = 0;
    };

    // A batch's number packs its three keys, see-through last, so that even numbers are the
    // opaque batches: ((shape * 2) + unlit) * 2 + seeThrough, the shape counting the coarse
    // ones after the fine.
    [[nodiscard]] static int BatchOf(int shape, bool lit, bool seeThrough);
    // Whether a round shape with this model looks small enough from the main camera to draw
    // coarsely.
    [[nodiscard]] bool LooksSmall(PrimitiveMesh mesh, const glm::mat4& model) const;
    [[nodiscard]] static int MeshOfBatch(int batch) { return batch / 4; }
    [[nodiscard]] static bool IsLitBatch(int batch) { return (batch / 2) % 2 == 0; }
    [[nodiscard]] static bool IsSeeThroughBatch(int batch) { return batch % 2 == 1; }
    void Gather(const MeshRenderer& renderer);
    // Makes the shape's buffers and attribute layout.
    [[nodiscard]] static GpuMesh Upload(const MeshGeometry& geometry);
    // Binds `mesh` (the batch's shape, at the detail of the pass) with its per-instance
    // attributes pointing at the batch's slice.
    void BindBatch(int batch, const GpuMesh& mesh, std::size_t skip = 0) const;
    // Draws instances `from` to `to` of the batch into the shadow layer begun.
    void DrawCasterRange(int batch, std::size_t from, std::size_t to) const;
    // The world box around this frame's moving casters.
    [[nodiscard]] MeshBounds MovingBounds() const;
    // Whether the settled layer was drawn for this box with exactly this frame's settled casters.
    [[nodiscard]] bool SettledLayerHolds(const ShadowFrame& frame) const;
    void DrawBatch(int batch, GLint lit) const;
    // Binds `mesh` with its per-instance attributes at instance `first` of `buffer`.
    static void BindInstances(const GpuMesh& mesh, GLuint buffer, std::size_t first);
    // For one camera with shadows: lays the lit opaque batches out again in viewStaged_, each as
    // its sunlit renderers, its shadowed ones and those drawn in pieces, and lists the pieces.
    void PlanReceivers(const CameraView& view);
    // The pieces a large receiver is cut into, or false when it draws whole: shadowed when
    // nearly all of it may be shadowed. `receiver` is the staged index, `box` its world box.
    // With `boxFaces` (IsAxisAlignedBox) only the reach on the faces the camera sees counts.
    bool CutIntoPieces(std::size_t receiver, const MeshBounds& box, bool boxFaces, const CameraView& view,
                       const PixelRect& screen);
    // Whether the batch's shape drawn with `model` fills its world box face for face: a box, plane
    // or quad turned by quarter turns at most.
    [[nodiscard]] static bool IsAxisAlignedBox(int batch, const glm::mat4& model);
    // Marks in bands_ the pixels `reach` (a world box) covers, halving it up to `splits` times
    // where its rectangle on screen is loose.
    void MarkReach(const MeshBounds& reach, const CameraView& view, int splits);
    static constexpr int ReachSplits = 6;
    // Whether any caster but the receiver itself (a convex shape never shadows itself) can shadow
    // part of `box`.
    [[nodiscard]] bool AnyShadowReaches(std::size_t receiver, const MeshBounds& box) const;

    SceneProgram program_;
    std::array<GLint, SceneProgram::VariantCount> lit_{-1, -1};
    // The lit program reading the shadow map, and its own uniforms.
    SceneProgram shadowed_;
    std::array<GLint, SceneProgram::VariantCount> shadowMatrix_{-1, -1};
    std::array<GLint, SceneProgram::VariantCount> shadowNormalOffset_{-1, -1};
    std::array<GLint, SceneProgram::VariantCount> shadowMap_{-1, -1};
    // The shadowed program's sums without the lookup, for receivers no shadow can reach.
    SceneProgram sunlit_;

    // Receivers covering fewer pixels on screen than this draw whole, shadowed or sunlit: a piece
    // costs a draw, and a draw costs the rasteriser about as much as reading the map for a few
    // thousand pixels.
    static constexpr long long PiecedMinPixels = 4 * 64 * 64;
    // How far past a caster's box the map's lookups can find it, in texels: a texel and a half
    // of normal offset, the filter's texel and the half texel a drawn caster reaches past its
    // outline, and a texel to spare.
    static constexpr float ReachTexels = 4.0f;
    // The lit opaque receivers of one camera, laid out per batch in viewStaged_.
    struct ReceiverGroups {
        std::size_t first = 0;
        std::size_t sunlit = 0;
        std::size_t shadowed = 0;
        std::size_t pieced = 0;
        // Its pieces in pieces_.
        std::size_t firstPiece = 0;
        std::size_t pieceCount = 0;
    };
    struct Piece {
        // The instance in viewStaged_.
        std::size_t instance = 0;
        PixelRect rect;
        bool shadowed = false;
    };
    // The casters' world boxes grown by the map's reach, with their staged indices.
    std::vector<MeshBounds> casterBoxes_;
    std::vector<std::size_t> casterIndices_;
    std::array<ReceiverGroups, BatchCount> receiverGroups_{};
    std::vector<Piece> pieces_;
    std::vector<Instance> viewStaged_;
    // Per lit opaque batch while planning: its sunlit, shadowed and pieced receivers' indices.
    std::vector<std::size_t> sunlitList_;
    std::vector<std::size_t> shadowedList_;
    std::vector<std::size_t> piecedList_;
    PixelRect viewportPixels_;
    ShadowBands bands_;
    StreamBuffer viewInstanceBuffer_;
    std::size_t sunlitCount_ = 0;
    std::size_t piecedCount_ = 0;
    bool skipUnreached_ = true;

    std::array<GpuMesh, DrawnShapes> meshes_;
    // The main camera of this frame's Prepare: where it is, where it looks and how many pixels a
    // unit spans one unit in front of it (0: no camera, everything fine).
    glm::vec3 viewerPosition_{0.0f};
    glm::vec3 viewerForward_{0.0f, 0.0f, 1.0f};
    float pixelsPerUnitAtOne_ = 0.0f;
    std::array<std::vector<Instance>, BatchCount> gathering_;
    // Casters that moved since the settled layer was drawn, laid out after the settled ones.
    std::array<std::vector<Instance>, BatchCount> gatheringMoving_;
    // The lit opaque renderers that cast no shadow, laid out after each batch's casters.
    std::array<std::vector<Instance>, BatchCount> gatheringNonCasters_;
    std::size_t casterCount_ = 0;
    MeshBounds casterBounds_;
    std::vector<Instance> staged_;
    // What the settled layer was drawn with: its box, the change stamp then, and per batch the
    // count and the models of its casters, in order.
    bool settledDrawn_ = false;
    ShadowFrame settledFrame_;
    // The box of the frame before, and for how many frames it has held: the settled layer is
    // drawn only once the box has held for BoxHeldFrames.
    static constexpr int BoxHeldFrames = 4;
    ShadowFrame lastFrame_;
    int boxHeldFrames_ = 0;
    std::uint64_t settledStamp_ = 0;
    // Frames a caster must have stood still to join the settled layer (half a second at 60 fps),
    // and the change stamp as each of the last that many frames was prepared.
    static constexpr std::size_t StillFrames = 30;
    std::array<std::uint64_t, StillFrames> stillSince_{};
    std::size_t framesPrepared_ = 0;
    // Casters in this frame's Prepare that moved since the settled layer was drawn but have
    // stood still since StillSince(): laid out as settled, they make the layer be drawn again.
    std::size_t restedMovers_ = 0;
    // The stamp of the oldest frame kept: what has not changed since has stood still for
    // StillFrames frames.
    [[nodiscard]] std::uint64_t StillSince() const {
        return stillSince_[(framesPrepared_ + 1) % StillFrames];
    }
    std::array<std::size_t, BatchCount> settledCounts_{};
    std::vector<glm::mat4> settledModels_;
    std::array<Batch, BatchCount> batches_{};
    StreamBuffer instanceBuffer_;
};

} // namespace sky::platform
