/*
 * Expands billboard corners into GPU vertices and draws them as indexed triangles. Create sets up
 * the vertex array and buffers and must run before Draw, with the GL context current. Each Draw
 * refills the vertex buffer through a reused staging array, while the index buffer persists and is
 * refilled only when a batch outgrows it.
 */
#include "engine/render/BillboardBatch.h"

#include "engine/render/ColorSpace.h"

#include "engine/render/Gl.h"

#include <cstddef>
#include <cstdint>

namespace engine {

namespace {
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}
} // namespace

void BillboardBatch::Create() {
    Destroy();
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array records this binding, so Draw gets the index buffer back by binding the
    // array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, uvRound)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, color)));
    glBindVertexArray(0);
    // The new index buffer is empty; zero makes the next non-empty Draw fill it.
    _indexQuads = 0;
}

void BillboardBatch::Destroy() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ebo) glDeleteBuffers(1, &_ebo);
    // Zeroed names let Destroy run twice, or before any Create, without deleting anything again.
    _vao = _vbo = _ebo = 0;
}

void BillboardBatch::Draw(const std::vector<BillboardVertex>& quads) {
    // Integer division drops an incomplete last quad: 10 vertices draw 2 quads.
    const size_t count = quads.size() / 4;
    if (count == 0) return;
    _staging.resize(count * 4);
    for (size_t i = 0; i < count * 4; ++i) {
        const auto& q = quads[i];
        Color c = ColorSpace::ToLinear(q.color);
        _staging[i] = {{q.position.x, q.position.y, q.position.z}, {q.u, q.v, q.round}, {c.r, c.g, c.b, c.a}};
    }
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_staging.size() * sizeof(GpuVertex)),
                 _staging.data(), GL_STREAM_DRAW);
    if (count > _indexQuads) {
        // The index pattern never changes: grow it (doubling) only when more quads come.
        size_t quadsWanted = count * 2;
        std::vector<uint32_t> idx;
        idx.reserve(quadsWanted * 6);
        for (uint32_t q = 0; q < quadsWanted; ++q) {
            uint32_t b = q * 4;
            // Two triangles share the diagonal b to b + 2; quad 1 has b = 4 and gives 4, 6, 5 and
            // 4, 7, 6.
            idx.insert(idx.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
        _indexQuads = quadsWanted;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

} // namespace engine
