#pragma once

#include "engine/core/Vector3.h"
#include "engine/render/PrimitiveShape.h"

#include <cstdint>
#include <vector>

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

/// The vertices and triangles of one procedural primitive, built on the CPU (no GL needed).
/// Triangles wind so that the cross product of their edges points along the outward normal.
class PrimitiveMesh {
public:
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    /// Radius of the sphere around the origin that holds every vertex (for culling).
    float boundingRadius = 0;
    /// Half the size of the box around the origin that holds every vertex.
    Vector3 halfExtents;

    /// Segments around round shapes: smooth at phone sizes, cheap to draw.
    static constexpr int DefaultSegments = 24;
    /// Enough for a silhouette in the shadow map, a quarter of the triangles.
    static constexpr int CoarseSegments = 12;

    /// Builds the mesh of `shape` with the sizes listed at PrimitiveShape, `around` segments round.
    static PrimitiveMesh Build(PrimitiveShape shape, int around = DefaultSegments);
    /// The mesh of `shape`, built once.
    static const PrimitiveMesh& Get(PrimitiveShape shape);
    /// The coarse mesh of `shape` (shadow casting), built once.
    static const PrimitiveMesh& GetCoarse(PrimitiveShape shape);

private:
    void AddVertex(Vector3 p, Vector3 n, Vector2 uv);
    /// A grid of (columns + 1) x (rows + 1) vertices already added from `first`, row by row.
    void AddGrid(int first, int columns, int rows);
    void FinishBounds();
};

} // namespace engine
