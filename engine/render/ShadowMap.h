#pragma once

#include "engine/core/Matrix4x4.h"

#include <array>
#include <vector>

namespace engine {

/// Where the sun's shadow map looks: an orthographic box along the light that holds a slice of the
/// camera's view. Plain math, no GL.
struct ShadowView {
    Matrix4x4 viewProjection;
    /// World units covered by one texel (for the normal offset and the filter radius).
    float texelWorldSize = 0;
    /// The box in the light's axes (x, y across, z along the light) for culling casters.
    Quaternion lightRotation;
    Vector3 boxMin, boxMax;
    /// True when a sphere around `centre` may throw a shadow into the box.
    bool MayCastInto(Vector3 centre, float radius) const;
};

/// What a shadow map last held, as the floats that decide it (the light's box, the casters' shapes
/// and places). A frame whose casters and box did not move keeps the map as it is.
class ShadowContent {
public:
    /// True when `state` is what the map holds; otherwise remembers it (the caller redraws).
    bool Holds(const std::vector<float>& state);
    /// The map's pixels are gone or new: the next frame redraws.
    void Forget() { _valid = false; }

private:
    std::vector<float> _state;
    bool _valid = false;
};

/// Where the map can darken anything: a coarse grid across the light holding, per cell, the depth of
/// the casters' side nearest the sun. A receiver over empty cells, or nearer the sun than every
/// caster over it, reads a cleared map at every pixel and is lit throughout, so it may skip the
/// lookup. Casters and receivers count as their bounding spheres. Plain math, no GL.
class ShadowReach {
public:
    static constexpr int Cells = 64;
    /// Starts over with no casters for the map of `view`. Spheres are widened by `padTexels` of the
    /// map: the filter's reach beyond a pixel's spot and the normal offset.
    void Reset(const ShadowView& view, float padTexels);
    void AddCaster(Vector3 centre, float radius);
    /// False when no pixel of the sphere can find a caster in the map between itself and the sun.
    bool MayShade(Vector3 centre, float radius) const;

private:
    /// The cells under a light-space square, clamped to the grid; false when it misses the grid.
    bool CellsUnder(float x, float y, float half, int& x0, int& y0, int& x1, int& y1) const;

    Quaternion _toLight;
    float _x0 = 0, _y0 = 0, _cell = 1, _pad = 0;
    std::vector<float> _nearest; // light-space z, +infinity where nothing casts
};

/// The sun's depth map: a square depth texture with hardware comparison, drawn before each camera.
class ShadowMap {
public:
    /// Distance the box reaches back towards the sun beyond the view, for casters outside it.
    static constexpr float CasterReach = 80.0f;
    /// The largest map a software rasteriser draws: it fills every texel on the CPU each time.
    static constexpr int SoftwareResolution = 512;

    /// The map size for a light asking for `asked` texels a side.
    static int ResolutionFor(int asked, bool softwareRasteriser);

    /// The box that holds the eight world-space `corners` of a view slice, seen along
    /// `lightDirection`. Its size depends only on the slice and it moves in whole texels, so
    /// shadows do not crawl as the camera moves.
    static ShadowView Fit(const std::array<Vector3, 8>& corners, Vector3 lightDirection, int resolution);

    /// Creates (or re-creates at another size) the texture and framebuffer; false when the driver
    /// refuses.
    bool Create(int resolution);
    void Destroy();
    int resolution() const { return _resolution; }
    unsigned texture() const { return _texture; }
    /// Binds the framebuffer and clears it; the caller draws casters, then binds its own target.
    void Begin() const;

private:
    unsigned _texture = 0, _framebuffer = 0;
    int _resolution = 0;
};

} // namespace engine
