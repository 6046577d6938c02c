#pragma once

#include "engine/render/BillboardVertex.h"

#include <vector>

namespace engine {

/// Streams camera-facing quads (four vertices each) to the GPU and draws them in one call.
class BillboardBatch {
public:
    void Create();
    void Destroy();
    /// Draws `quads` (a multiple of four vertices, colours as authored) with the bound program.
    void Draw(const std::vector<BillboardVertex>& quads);

private:
    struct GpuVertex {
        float position[3];
        float uvRound[3];
        float color[4];
    };
    unsigned _vao = 0, _vbo = 0, _ebo = 0;
    size_t _indexQuads = 0;
    std::vector<GpuVertex> _staging;
};

} // namespace engine
