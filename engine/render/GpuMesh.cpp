/*
 * Puts a primitive into static vertex and index buffers and draws many copies of it with one call.
 * Create records the per-vertex layout and the index buffer in a vertex array. It only enables the
 * per-instance attributes, so BindInstances has to point them at a buffer of MeshInstance records
 * before Draw.
 */
#include "engine/render/GpuMesh.h"

#include "engine/render/Gl.h"

namespace engine {

namespace {
// GL takes a byte offset into the bound buffer in the form of a pointer.
const void* AttribOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}
} // namespace

void GpuMesh::Create(const PrimitiveMesh& mesh) {
    Destroy();
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &_ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, AttribOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, AttribOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, AttribOffset(offsetof(MeshVertex, uv)));
    // Divisor 1 moves attributes 3 to 9 on once per drawn copy instead of once per vertex.
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // The vertex array is released so that later index buffer binds do not change the one it has
    // recorded.
    glBindVertexArray(0);
    _indexCount = static_cast<int>(mesh.indices.size());
}

void GpuMesh::Destroy() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ebo) glDeleteBuffers(1, &_ebo);
    _vao = _vbo = _ebo = 0;
    _indexCount = 0;
}

void GpuMesh::BindInstances(unsigned instanceBuffer, size_t byteOffset) const {
    glBindVertexArray(_vao);
    // Each glVertexAttribPointer call captures the buffer bound at that moment, so this bind has
    // to come first.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    // A 4 x 4 matrix fills four attribute slots: c = 2 sets attribute 5, which starts 32 bytes
    // into model.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(
            3 + c, 4, GL_FLOAT, GL_FALSE, stride,
            AttribOffset(byteOffset + offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          AttribOffset(byteOffset + offsetof(MeshInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          AttribOffset(byteOffset + offsetof(MeshInstance, emission)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          AttribOffset(byteOffset + offsetof(MeshInstance, uv)));
}

void GpuMesh::Draw(int instances) const {
    glBindVertexArray(_vao);
    // The index type matches the uint16_t data uploaded in Create; null means offset 0 in the
    // vertex array's index buffer.
    glDrawElementsInstanced(GL_TRIANGLES, _indexCount, GL_UNSIGNED_SHORT, nullptr, instances);
}

} // namespace engine
