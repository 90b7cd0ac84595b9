// The built-in meshes as the window draws them, in both cuts: the sizes the render model
// promises, unit normals, and every triangle wound to face outwards (a wrong one would be culled
// and leave a hole), checked without a GL context.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/backend/gl/PrimitiveGeometry.h"

namespace sky::platform {
namespace {

// For each of six shapes in two cuts, the vertex extents are held against LocalBoundsOf and each
// triangle's winding against the normals stored at its own corners.
TEST(PrimitiveGeometry, EveryShapeFillsItsBoundsWithOutwardFacingTrianglesInBothCuts) {
    const PrimitiveMesh meshes[] = {PrimitiveMesh::Box,      PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                    PrimitiveMesh::Cylinder, PrimitiveMesh::Plane,  PrimitiveMesh::Quad};
    for (const Tessellation cut : {Tessellation::Fine, Tessellation::Coarse})
        for (const PrimitiveMesh mesh : meshes) {
            // Shape and cut share one number in the trace: shape value 2 with cut value 1 reads
            // 21.
            SCOPED_TRACE(static_cast<int>(mesh) * 10 + static_cast<int>(cut));
            const MeshGeometry geometry = BuildPrimitive(mesh, cut);
            const MeshBounds bounds = LocalBoundsOf(mesh);
            ASSERT_FALSE(geometry.indices.empty());
            // Three indices make a triangle. This stops the test before the loop below could read
            // i + 1 or i + 2 past the end.
            ASSERT_EQ(geometry.indices.size() % 3, 0u);

            // The limits start inside out, so the first vertex replaces both.
            glm::vec3 low(1e9f);
            glm::vec3 high(-1e9f);
            for (const MeshVertex& vertex : geometry.vertices) {
                low = glm::min(low, vertex.position);
                high = glm::max(high, vertex.position);
                EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-5f);
                EXPECT_GE(vertex.height, 0.0f);
                EXPECT_LE(vertex.height, 1.0f);
            }
            for (int axis = 0; axis < 3; ++axis) {
                // Near equality on both sides, not just containment: a shape that falls short of
                // its bounds fails as well as one that spills over.
                EXPECT_NEAR(low[axis], bounds.Min()[axis], 1e-5f) << "axis " << axis;
                EXPECT_NEAR(high[axis], bounds.Max()[axis], 1e-5f) << "axis " << axis;
            }

            int facingOut = 0;
            int degenerate = 0;
            for (std::size_t i = 0; i < geometry.indices.size(); i += 3) {
                const MeshVertex& a = geometry.vertices[geometry.indices[i]];
                const MeshVertex& b = geometry.vertices[geometry.indices[i + 1]];
                const MeshVertex& c = geometry.vertices[geometry.indices[i + 2]];
                const glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
                // A triangle with no area has no direction to test, so it is counted apart instead
                // of as wrongly wound.
                if (glm::length(facing) < 1e-9f) {
                    ++degenerate;
                    continue;
                }
                // Anticlockwise seen from outside: in a left-handed frame the cross product points
                // inwards, against the normals.
                facingOut += glm::dot(facing, a.normal + b.normal + c.normal) < 0.0f ? 1 : 0;
            }
            // A single triangle facing inwards leaves this sum short of the total.
            EXPECT_EQ(facingOut + degenerate, static_cast<int>(geometry.indices.size() / 3));
            // Without this, a mesh made only of triangles with no area would pass.
            EXPECT_GT(facingOut, 0);
        }
}

TEST(PrimitiveGeometry, TheCoarseCutHasAboutAQuarterOfTheRoundShapesTrianglesAndTheFlatOnesAsTheyAre) {
    for (const PrimitiveMesh mesh :
         {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder}) {
        SCOPED_TRACE(static_cast<int>(mesh));
        const auto fine = static_cast<double>(BuildPrimitive(mesh, Tessellation::Fine).indices.size());
        const auto coarse = static_cast<double>(BuildPrimitive(mesh, Tessellation::Coarse).indices.size());
        // Index counts stand in for triangle counts, as both cuts use three per triangle. With
        // 1200 fine indices, anything from 240 to 600 coarse ones passes.
        EXPECT_LE(coarse, fine * 0.5);
        EXPECT_GE(coarse, fine * 0.2);
    }
    for (const PrimitiveMesh mesh : {PrimitiveMesh::Box, PrimitiveMesh::Plane, PrimitiveMesh::Quad}) {
        // The second call leaves the cut to its default. Only the indices are compared here, not
        // the vertices.
        EXPECT_EQ(BuildPrimitive(mesh, Tessellation::Coarse).indices, BuildPrimitive(mesh).indices);
    }
}

} // namespace
} // namespace sky::platform
