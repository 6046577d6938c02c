/*
 * Declares the transform type shared by model and projection maths: factories build a matrix, the
 * product chains them, and the Multiply methods apply the result to points or directions.
 */
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector4.h"

namespace engine {

/// Column-major 4x4 matrix (m[column][row]), the layout OpenGL takes as is.
struct Matrix4x4 {
    // Starts as identity, which Perspective and Ortho depend on because they write only the
    // entries that differ.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }
    /// OpenGL-style projection; `fovYDeg` vertical field of view.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);

    // Takes the row first, the reverse of the storage order: At(0, 3) is m[3][0], the x
    // translation.
    float& At(int row, int col) { return m[col][row]; }
    float At(int row, int col) const { return m[col][row]; }
    // Points into this matrix, so it is valid only while the matrix lives.
    const float* Data() const { return &m[0][0]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const; // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;
};

} // namespace engine
