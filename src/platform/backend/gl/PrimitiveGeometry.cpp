// How each shape is tessellated: boxes and planes as flat faces, round shapes as rings of
// latitude and longitude fine enough for a phone screen. Every triangle is wound from its
// normal, so culling back faces is right for all of them.
#include "platform/backend/gl/PrimitiveGeometry.h"

#include <cassert>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace sky::platform {

namespace {

// Segments around the y axis and rings from pole to pole of the round shapes: fine for what the
// camera sees, a quarter of the triangles for the sun's depth pass, whose texels are far coarser
// than the difference.
struct RoundDetail {
    int segments;
    int rings;
};
constexpr RoundDetail FineDetail{24, 16};
constexpr RoundDetail CoarseDetail{12, 8};

constexpr RoundDetail DetailOf(Tessellation tessellation) {
    return tessellation == Tessellation::Coarse ? CoarseDetail : FineDetail;
}

class Builder {
public:
    Builder(MeshBounds bounds, int segments = FineDetail.segments) : bounds_(bounds), segments_(segments) {}

    std::uint16_t Vertex(glm::vec3 position, glm::vec3 normal) {
        const float low = bounds_.Min().y;
        const float span = bounds_.Size().y;
        const float height = span > 0.0f ? (position.y - low) / span : 0.5f;
        geometry_.vertices.push_back({position, glm::normalize(normal), height});
        assert(geometry_.vertices.size() <= 0xFFFF);
        return static_cast<std::uint16_t>(geometry_.vertices.size() - 1);
    }

    // Wound so that it faces the way its vertices' normals point. In the game's left-handed
    // frame a triangle anticlockwise on screen has cross(b - a, c - a) pointing away from the
    // viewer, against the outward normal; a triangle given the other way round is flipped.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const auto& v = geometry_.vertices;
        const glm::vec3 facing = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        const glm::vec3 outward = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(facing, outward) > 0.0f) {
            std::swap(b, c);
        }
        geometry_.indices.insert(geometry_.indices.end(), {a, b, c});
    }

    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A flat rectangle around `center` spanned by half-sizes `u` and `v`, facing `normal`.
    void Face(glm::vec3 center, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
        Quad(Vertex(center - u - v, normal), Vertex(center + u - v, normal), Vertex(center + u + v, normal),
             Vertex(center - u + v, normal));
    }

    // A grid of rows x segments vertices, row by row, and the quads between neighbouring rows
    // (the last column joins the first).
    void Bands(int firstVertex, int rows) {
        for (int row = 0; row + 1 < rows; ++row) {
            for (int s = 0; s < segments_; ++s) {
                const int next = (s + 1) % segments_;
                const auto at = [&](int r, int c) {
                    return static_cast<std::uint16_t>(firstVertex + r * segments_ + c);
                };
                Quad(at(row, s), at(row, next), at(row + 1, next), at(row + 1, s));
            }
        }
    }

    MeshGeometry Finish() { return std::move(geometry_); }

private:
    MeshBounds bounds_;
    int segments_;
    MeshGeometry geometry_;
};

glm::vec3 AroundY(float angle) {
    return {std::sin(angle), 0.0f, std::cos(angle)};
}

MeshGeometry Box() {
    Builder b(LocalBoundsOf(PrimitiveMesh::Box));
    const glm::vec3 x{0.5f, 0.0f, 0.0f};
    const glm::vec3 y{0.0f, 0.5f, 0.0f};
    const glm::vec3 z{0.0f, 0.0f, 0.5f};
    b.Face(x, y, z, x);
    b.Face(-x, y, z, -x);
    b.Face(y, x, z, y);
    b.Face(-y, x, z, -y);
    b.Face(z, x, y, z);
    b.Face(-z, x, y, -z);
    return b.Finish();
}

// A sphere of radius 0.5 whose upper half is raised and lower half lowered by `stretch`, with a
// doubled ring at the equator: a sphere for 0, the capsule (a 1-unit cylinder between two
// half-spheres) for 0.5.
MeshGeometry RoundShape(PrimitiveMesh mesh, float stretch, RoundDetail detail) {
    const int segments = detail.segments;
    const int rings = detail.rings;
    Builder b(LocalBoundsOf(mesh), segments);
    const float radius = 0.5f;
    const int first = 0;
    int rows = 0;
    const auto ring = [&](float polar, float shift) {
        for (int s = 0; s < segments; ++s) {
            const float azimuth = glm::two_pi<float>() * static_cast<float>(s) / segments;
            const glm::vec3 normal =
                std::sin(polar) * AroundY(azimuth) + glm::vec3(0.0f, std::cos(polar), 0.0f);
            b.Vertex(normal * radius + glm::vec3(0.0f, shift, 0.0f), normal);
        }
        ++rows;
    };
    // NOTE: the poles are rings of coincident points; their degenerate triangles cost little and
    // keep one band routine for every row.
    for (int r = 0; r <= rings / 2; ++r) {
        ring(glm::pi<float>() * static_cast<float>(r) / rings, stretch);
    }
    for (int r = rings / 2; r <= rings; ++r) {
        ring(glm::pi<float>() * static_cast<float>(r) / rings, -stretch);
    }
    b.Bands(first, rows);
    return b.Finish();
}

MeshGeometry Cylinder(RoundDetail detail) {
    const int segments = detail.segments;
    Builder b(LocalBoundsOf(PrimitiveMesh::Cylinder), segments);
    const float radius = 0.5f;
    // The side: two rows with outward normals.
    for (const float y : {1.0f, -1.0f}) {
        for (int s = 0; s < segments; ++s) {
            const glm::vec3 out = AroundY(glm::two_pi<float>() * static_cast<float>(s) / segments);
            b.Vertex(out * radius + glm::vec3(0.0f, y, 0.0f), out);
        }
    }
    b.Bands(0, 2);
    // The caps: fans around their centres.
    for (const float y : {1.0f, -1.0f}) {
        const glm::vec3 normal{0.0f, y, 0.0f};
        const std::uint16_t center = b.Vertex({0.0f, y, 0.0f}, normal);
        for (int s = 0; s < segments; ++s) {
            b.Vertex(AroundY(glm::two_pi<float>() * static_cast<float>(s) / segments) * radius + normal,
                     normal);
        }
        for (int s = 0; s < segments; ++s) {
            b.Triangle(center, static_cast<std::uint16_t>(center + 1 + s),
                       static_cast<std::uint16_t>(center + 1 + (s + 1) % segments));
        }
    }
    return b.Finish();
}

} // namespace

MeshGeometry BuildPrimitive(PrimitiveMesh mesh, Tessellation tessellation) {
    const RoundDetail detail = DetailOf(tessellation);
    switch (mesh) {
    case PrimitiveMesh::Box:
        return Box();
    case PrimitiveMesh::Sphere:
        return RoundShape(mesh, 0.0f, detail);
    case PrimitiveMesh::Capsule:
        return RoundShape(mesh, 0.5f, detail);
    case PrimitiveMesh::Cylinder:
        return Cylinder(detail);
    case PrimitiveMesh::Plane: {
        Builder b(LocalBoundsOf(mesh));
        b.Face({}, {5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, {0.0f, 1.0f, 0.0f});
        return b.Finish();
    }
    case PrimitiveMesh::Quad: {
        Builder b(LocalBoundsOf(mesh));
        b.Face({}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f});
        return b.Finish();
    }
    }
    return {};
}

} // namespace sky::platform
