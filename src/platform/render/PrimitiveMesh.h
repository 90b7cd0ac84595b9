// The built-in shapes a mesh renderer draws, with the sizes every backend builds them at, so
// that a unit box scaled to 2 is 2 units wide on every platform.
#pragma once

#include "platform/core/TypeInfo.h"
#include "platform/render/MeshBounds.h"

namespace sky::platform {

enum class PrimitiveMesh {
    // 1 x 1 x 1, centred.
    Box,
    // Diameter 1, centred.
    Sphere,
    // Radius 0.5, 2 tall along y, centred.
    Capsule,
    // Radius 0.5, 2 tall along y, centred.
    Cylinder,
    // 10 x 10 in x and z, facing +y: the ground and water pieces.
    Plane,
    // 1 x 1 in x and y, facing -z (towards a camera looking along +z).
    Quad,
};

template <> struct EnumNames<PrimitiveMesh> {
    static constexpr EnumValue values[] = {{"Box", 0},      {"Sphere", 1}, {"Capsule", 2},
                                           {"Cylinder", 3}, {"Plane", 4},  {"Quad", 5}};
};

[[nodiscard]] constexpr MeshBounds LocalBoundsOf(PrimitiveMesh mesh) {
    switch (mesh) {
    case PrimitiveMesh::Box:
    case PrimitiveMesh::Sphere:
        return {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}};
    case PrimitiveMesh::Capsule:
    case PrimitiveMesh::Cylinder:
        return {{0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.5f}};
    case PrimitiveMesh::Plane:
        return {{0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 5.0f}};
    case PrimitiveMesh::Quad:
        return {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f}};
    }
    return {};
}

} // namespace sky::platform
