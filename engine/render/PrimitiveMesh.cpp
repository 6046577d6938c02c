#include "engine/render/PrimitiveMesh.h"

#include "engine/core/Mathf.h"

#include <array>

namespace engine {

namespace {
constexpr float kRingMajor = 0.45f, kRingMinor = 0.05f;

Vector3 Around(float angle, float radius, float y) {
    // Angle 0 on +z, growing towards +x (clockwise seen from above, as yaw grows).
    return {Mathf::Sin(angle) * radius, y, Mathf::Cos(angle) * radius};
}
} // namespace

void PrimitiveMesh::AddVertex(Vector3 p, Vector3 n, Vector2 uv) {
    vertices.push_back({p, n, uv});
}

void PrimitiveMesh::AddGrid(int first, int columns, int rows) {
    // Rows go from bottom to top and columns clockwise seen from above, so (a, b, d) has its edge
    // cross product pointing outwards.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            auto a = static_cast<uint16_t>(first + r * (columns + 1) + c);
            auto b = static_cast<uint16_t>(a + 1);
            auto d = static_cast<uint16_t>(a + columns + 1);
            auto e = static_cast<uint16_t>(d + 1);
            indices.insert(indices.end(), {a, b, d, b, e, d});
        }
}

void PrimitiveMesh::FinishBounds() {
    boundingRadius = 0;
    halfExtents = Vector3::zero();
    for (const auto& v : vertices) {
        boundingRadius = Mathf::Max(boundingRadius, v.position.Magnitude());
        for (int a = 0; a < 3; ++a)
            halfExtents[a] = Mathf::Max(halfExtents[a], Mathf::Abs(v.position[a]));
    }
}

PrimitiveMesh PrimitiveMesh::Build(PrimitiveShape shape, int around) {
    PrimitiveMesh m;
    const int segments = Mathf::Max(around, 6);
    const float twoPi = 2.0f * Mathf::PI;
    switch (shape) {
    case PrimitiveShape::Box: {
        // Each face: its normal, then two axes spanning it so that cross(u, v) = normal.
        const std::array<std::array<Vector3, 3>, 6> faces = {{
            {Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0)},
            {Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)},
            {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1)},
            {Vector3(0, -1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)},
            {Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)},
            {Vector3(0, 0, -1), Vector3(-1, 0, 0), Vector3(0, 1, 0)},
        }};
        for (const auto& f : faces) {
            auto base = static_cast<uint16_t>(m.vertices.size());
            Vector3 n = f[0], u = f[1], v = f[2];
            Vector3 c = n * 0.5f;
            m.AddVertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
            m.AddVertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
            m.AddVertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
            m.AddVertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
            // cross(u, v) = n: (0, 1, 2) winds with the normal.
            m.indices.insert(m.indices.end(),
                             {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                              static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
        }
        break;
    }
    case PrimitiveShape::Sphere:
    case PrimitiveShape::Capsule: {
        // Latitude rings from the bottom pole to the top; a capsule splits the sphere at its equator
        // and moves the halves apart by the straight part.
        const bool capsule = shape == PrimitiveShape::Capsule;
        const int half = Mathf::Max(2, segments / 3);
        const int rings = half * 2 + (capsule ? 1 : 0);
        const float r = 0.5f, straight = capsule ? 1.0f : 0.0f;
        const int first = 0;
        for (int i = 0; i <= rings; ++i) {
            int latIndex = capsule && i > half ? i - 1 : i;
            float lat =
                -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(latIndex) / static_cast<float>(half * 2);
            float yOffset = capsule ? (i > half ? straight * 0.5f : -straight * 0.5f) : 0.0f;
            float ringR = Mathf::Cos(lat) * r, y = Mathf::Sin(lat) * r;
            float vCoord = static_cast<float>(i) / static_cast<float>(rings);
            for (int j = 0; j <= segments; ++j) {
                float a = twoPi * static_cast<float>(j) / segments;
                Vector3 n = Around(a, Mathf::Cos(lat), Mathf::Sin(lat));
                m.AddVertex(Around(a, ringR, y + yOffset), n, {static_cast<float>(j) / segments, vCoord});
            }
        }
        m.AddGrid(first, segments, rings);
        break;
    }
    case PrimitiveShape::Cylinder:
    case PrimitiveShape::Cone: {
        const bool cone = shape == PrimitiveShape::Cone;
        const float bottom = cone ? -0.5f : -1.0f, top = cone ? 0.5f : 1.0f, r = 0.5f;
        // Side: the cone's normals lean up by the slope (radius 0.5 over height 1).
        Vector2 slope = cone ? Vector2(1.0f, 0.5f).Normalized() : Vector2(1, 0);
        for (int i = 0; i <= 1; ++i) {
            float y = i == 0 ? bottom : top;
            float ringR = cone && i == 1 ? 0.0f : r;
            for (int j = 0; j <= segments; ++j) {
                // The cone's tip gets one vertex per segment, its normal half way round that segment.
                float a = twoPi * (static_cast<float>(j) + (cone && i == 1 ? 0.5f : 0.0f)) / segments;
                Vector3 n = Around(a, slope.x, slope.y);
                m.AddVertex(Around(a, ringR, y), n,
                            {static_cast<float>(j) / segments, static_cast<float>(i)});
            }
        }
        if (cone) {
            for (int j = 0; j < segments; ++j) {
                auto a = static_cast<uint16_t>(j);
                m.indices.insert(m.indices.end(),
                                 {a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + segments + 1)});
            }
        } else {
            m.AddGrid(0, segments, 1);
        }
        // Caps: a fan round a centre vertex.
        for (int cap = 0; cap < (cone ? 1 : 2); ++cap) {
            bool up = cap == 1;
            float y = up ? top : bottom;
            Vector3 n = up ? Vector3::up() : Vector3::down();
            auto centre = static_cast<uint16_t>(m.vertices.size());
            m.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
            for (int j = 0; j <= segments; ++j) {
                float a = twoPi * static_cast<float>(j) / segments;
                Vector3 p = Around(a, r, y);
                m.AddVertex(p, n, {0.5f + p.x, 0.5f + p.z});
            }
            for (int j = 0; j < segments; ++j) {
                auto a = static_cast<uint16_t>(centre + 1 + j), b = static_cast<uint16_t>(a + 1);
                // Going round clockwise seen from above: (centre, a, b) faces up.
                if (up)
                    m.indices.insert(m.indices.end(), {centre, a, b});
                else
                    m.indices.insert(m.indices.end(), {centre, b, a});
            }
        }
        break;
    }
    case PrimitiveShape::Plane: {
        const int cells = 10; // a few cells keep fog and shadow coordinates well interpolated
        for (int i = 0; i <= cells; ++i)
            for (int j = 0; j <= cells; ++j) {
                float u = static_cast<float>(j) / cells, v = static_cast<float>(i) / cells;
                m.AddVertex({-5.0f + 10.0f * u, 0, -5.0f + 10.0f * v}, Vector3::up(), {u, v});
            }
        // Rows along +z, columns along +x: (a, d, b) winds upwards.
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j) {
                auto a = static_cast<uint16_t>(i * (cells + 1) + j);
                auto b = static_cast<uint16_t>(a + 1);
                auto d = static_cast<uint16_t>(a + cells + 1);
                auto e = static_cast<uint16_t>(d + 1);
                m.indices.insert(m.indices.end(), {a, d, b, b, d, e});
            }
        break;
    }
    case PrimitiveShape::Ring: {
        const int tube = Mathf::Max(4, (segments / 2 + 3) / 4 * 4); // a multiple of 4 reaches the outer rim
        for (int i = 0; i <= segments; ++i) {
            float a = twoPi * static_cast<float>(i) / segments;
            for (int j = 0; j <= tube; ++j) {
                // Round the tube from its underside inwards, up and back out.
                float t = Mathf::PI * 1.5f - twoPi * static_cast<float>(j) / tube;
                float out = Mathf::Cos(t), up = Mathf::Sin(t);
                Vector3 n = Around(a, out, up);
                m.AddVertex(Around(a, kRingMajor + kRingMinor * out, kRingMinor * up), n,
                            {static_cast<float>(i) / segments, static_cast<float>(j) / tube});
            }
        }
        m.AddGrid(0, tube, segments);
        break;
    }
    }
    m.FinishBounds();
    return m;
}

namespace {
using MeshSet = std::array<PrimitiveMesh, PrimitiveShapeCount>;
MeshSet BuildAll(int around) {
    MeshSet a;
    for (int i = 0; i < PrimitiveShapeCount; ++i)
        a[static_cast<size_t>(i)] = PrimitiveMesh::Build(static_cast<PrimitiveShape>(i), around);
    return a;
}
} // namespace

const PrimitiveMesh& PrimitiveMesh::Get(PrimitiveShape shape) {
    static const MeshSet all = BuildAll(DefaultSegments);
    return all[static_cast<size_t>(shape)];
}

const PrimitiveMesh& PrimitiveMesh::GetCoarse(PrimitiveShape shape) {
    static const MeshSet all = BuildAll(CoarseSegments);
    return all[static_cast<size_t>(shape)];
}

} // namespace engine
