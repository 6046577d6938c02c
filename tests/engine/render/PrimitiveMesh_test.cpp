// The procedural meshes: sizes the scene files rely on, and triangles that face outwards (the
// renderer culls back faces, so a flipped triangle is a hole on screen).
#include "engine/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A shape with the corners of the box it must exactly fill, in its own space.
struct ShapeCase {
    PrimitiveShape shape;
    const char* name;
    Vector3 min, max;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class PrimitiveMeshShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshShapes, HaveTheirUnitSize) {
    const auto& c = GetParam();
    // The coarse mesh is held to the same bounds as the fine one, so switching between them does
    // not change an object's size.
    for (const PrimitiveMesh* mesh : {&PrimitiveMesh::Get(c.shape), &PrimitiveMesh::GetCoarse(c.shape)}) {
        const PrimitiveMesh& m = *mesh;
        ASSERT_FALSE(m.vertices.empty());
        // Starting from a real vertex keeps the bounds right for meshes that do not contain the
        // origin; the check above makes the first element safe to read.
        Vector3 lo = m.vertices[0].position, hi = lo;
        for (const auto& v : m.vertices) {
            lo = Vector3::Min(lo, v.position);
            hi = Vector3::Max(hi, v.position);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.min[a], 1e-4f) << "axis " << a;
            EXPECT_NEAR(hi[a], c.max[a], 1e-4f) << "axis " << a;
        }
    }
}

TEST_P(PrimitiveMeshShapes, TrianglesFaceAlongTheirNormals) {
    for (const PrimitiveMesh* mesh :
         {&PrimitiveMesh::Get(GetParam().shape), &PrimitiveMesh::GetCoarse(GetParam().shape)}) {
        const PrimitiveMesh& m = *mesh;
        ASSERT_EQ(m.indices.size() % 3, 0u);
        int degenerate = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                       &c = m.vertices[m.indices[i + 2]];
            // The cross product of two edges points to the side from which the corners run
            // anticlockwise, and its length is twice the triangle's area, so near zero means a
            // collapsed triangle with no direction to test.
            Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
            if (face.SqrMagnitude() < 1e-12f) {
                ++degenerate; // the rows at a sphere's poles collapse to a point
                continue;
            }
            // On curved shapes the corner normals differ, so their sum stands for the whole
            // triangle; just the sign of the dot product matters.
            Vector3 n = a.normal + b.normal + c.normal;
            ASSERT_GT(Vector3::Dot(face, n), 0.0f) << "triangle " << i / 3 << " winds inwards";
        }
        // Keeps the skip above from hiding a mostly collapsed mesh: of 12 triangles, at most 2 may
        // be degenerate.
        EXPECT_LT(degenerate, static_cast<int>(m.indices.size() / 3) / 4);
        for (const auto& v : m.vertices)
            ASSERT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f);
    }
}

// Not every shape is one unit high: the capsule and cylinder are 2, the plane is a flat 10 by 10,
// and the ring is 0.1 thick.
INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveMeshShapes,
    testing::Values(ShapeCase{PrimitiveShape::Box, "Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                    ShapeCase{PrimitiveShape::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                    ShapeCase{PrimitiveShape::Capsule, "Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                    ShapeCase{PrimitiveShape::Cylinder, "Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                    ShapeCase{PrimitiveShape::Plane, "Plane", {-5, 0, -5}, {5, 0, 5}},
                    ShapeCase{PrimitiveShape::Cone, "Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                    ShapeCase{PrimitiveShape::Ring, "Ring", {-0.5f, -0.05f, -0.5f}, {0.5f, 0.05f, 0.5f}}),
    [](const testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

} // namespace
