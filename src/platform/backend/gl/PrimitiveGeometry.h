// The triangles of the built-in meshes, at the sizes the render model gives them
// (PrimitiveMesh.h: a unit box, a sphere of diameter 1, a 10 x 10 plane...). Built once on the
// CPU, uploaded once by the mesh pass. No GL here, so the shapes can be checked without a context.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/PrimitiveMesh.h"

namespace sky::platform {

struct MeshVertex {
    glm::vec3 position;
    // Unit length, pointing out of the surface.
    glm::vec3 normal;
    // 0 at the mesh's lowest point to 1 at its highest, along local y (0.5 on flat meshes): what
    // the "Gradient" program blends "_BottomColor" to "_TopColor" by.
    float height;
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    // Triangles, three indices each, anticlockwise seen from outside (towards the normal).
    std::vector<std::uint16_t> indices;
};

// How finely the round shapes (sphere, capsule, cylinder) are cut; boxes, planes and quads are
// the same either way.
enum class Tessellation { Fine, Coarse };

[[nodiscard]] MeshGeometry BuildPrimitive(PrimitiveMesh mesh, Tessellation tessellation = Tessellation::Fine);

} // namespace sky::platform
