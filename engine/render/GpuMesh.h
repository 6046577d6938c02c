#pragma once

#include "engine/render/PrimitiveMesh.h"

#include <cstddef>

namespace engine {

/// What each drawn copy of a mesh carries (one per renderer part), read as instanced attributes.
struct MeshInstance {
    float model[16];
    float color[4];    // linear rgb, alpha
    float emission[4]; // linear rgb, flags (+1 unlit, +2 receives no shadow)
    float uv[4];       // tiling, offset
};

/// One primitive's vertex and index buffers in a vertex array, drawn instanced.
class GpuMesh {
public:
    void Create(const PrimitiveMesh& mesh);
    void Destroy();
    /// Points the instance attributes at `byteOffset` in the bound-to-be `instanceBuffer`.
    void BindInstances(unsigned instanceBuffer, size_t byteOffset) const;
    void Draw(int instances) const;
    int triangleCount() const { return _indexCount / 3; }

private:
    unsigned _vao = 0, _vbo = 0, _ebo = 0;
    int _indexCount = 0;
};

} // namespace engine
