/*
 * Fits the sun's shadow box to a slice of the view, owns the depth texture drawn from it, and
 * decides which objects and frames need shadow work. ShadowMap::Fit yields the ShadowView that
 * culls casters and sets up ShadowReach::Reset; casters are then added before receivers are asked
 * about. Light-space z grows away from the sun throughout, so a smaller z is nearer to it.
 */
#include "engine/render/ShadowMap.h"

#include "engine/render/Gl.h"

#include <cstring>

namespace engine {

// Tests the sphere's bounding box in light space, so near the corners it may accept a sphere that
// misses, but it never rejects one that touches.
bool ShadowView::MayCastInto(Vector3 centre, float radius) const {
    Vector3 p = Quaternion::Inverse(lightRotation) * centre;
    return p.x + radius >= boxMin.x && p.x - radius <= boxMax.x && p.y + radius >= boxMin.y &&
           p.y - radius <= boxMax.y && p.z - radius <= boxMax.z && p.z + radius >= boxMin.z;
}

// After false the new state already counts as held, so the caller must redraw or call Forget;
// asking again would return true. The empty case skips memcmp, whose pointers could be null.
bool ShadowContent::Holds(const std::vector<float>& state) {
    // Bit for bit: exact, and a few kilobytes even with hundreds of casters.
    if (_valid && state.size() == _state.size() &&
        (state.empty() || std::memcmp(state.data(), _state.data(), state.size() * sizeof(float)) == 0))
        return true;
    _state = state;
    _valid = true;
    return false;
}

void ShadowReach::Reset(const ShadowView& view, float padTexels) {
    _toLight = Quaternion::Inverse(view.lightRotation);
    _x0 = view.boxMin.x;
    _y0 = view.boxMin.y;
    // One cell size serves both axes because Fit makes the box square across the light; a box 128
    // units wide gives cells of 2.
    _cell = Mathf::Max(view.boxMax.x - view.boxMin.x, 1e-3f) / static_cast<float>(Cells);
    _pad = view.texelWorldSize * padTexels;
    _nearest.assign(static_cast<size_t>(Cells * Cells), Mathf::Infinity);
}

bool ShadowReach::CellsUnder(float x, float y, float half, int& x0, int& y0, int& x1, int& y1) const {
    const float last = static_cast<float>(Cells - 1);
    // With _x0 = -64 and cells of 2, x = 0 and half = 3 cover columns 30 to 33.
    const float fx0 = Mathf::Floor((x - half - _x0) / _cell), fx1 = Mathf::Floor((x + half - _x0) / _cell);
    const float fy0 = Mathf::Floor((y - half - _y0) / _cell), fy1 = Mathf::Floor((y + half - _y0) / _cell);
    if (!(fx1 >= 0 && fy1 >= 0 && fx0 <= last && fy0 <= last)) return false; // NaN misses too
    // Clamped while still float, since converting an out-of-range float to int is undefined.
    x0 = static_cast<int>(Mathf::Max(fx0, 0.0f)), x1 = static_cast<int>(Mathf::Min(fx1, last));
    y0 = static_cast<int>(Mathf::Max(fy0, 0.0f)), y1 = static_cast<int>(Mathf::Min(fy1, last));
    return true;
}

void ShadowReach::AddCaster(Vector3 centre, float radius) {
    const Vector3 p = _toLight * centre;
    int x0, y0, x1, y1;
    if (!CellsUnder(p.x, p.y, radius + _pad, x0, y0, x1, y1)) return;
    // The side nearest the sun is kept, so the caster counts as shading everything behind that
    // depth.
    const float nearSide = p.z - radius - _pad;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float& n = _nearest[static_cast<size_t>(y * Cells + x)];
            n = Mathf::Min(n, nearSide);
        }
}

// Before the first Reset the answer is true, which costs a lookup but loses no shadow.
bool ShadowReach::MayShade(Vector3 centre, float radius) const {
    if (_nearest.empty()) return true;
    const Vector3 p = _toLight * centre;
    int x0, y0, x1, y1;
    // Widened as well: a pixel just off the map's edge may look up a spot inside it.
    if (!CellsUnder(p.x, p.y, radius + _pad, x0, y0, x1, y1)) return false;
    // A caster at z 10 with radius 2 and pad 0.5 stores 7.5. A receiver at z 5 with radius 1
    // reaches 6.5 and is lit; with radius 3 it reaches 8.5 and may be shaded.
    const float farSide = p.z + radius + _pad;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (_nearest[static_cast<size_t>(y * Cells + x)] < farSide) return true;
    return false;
}

int ShadowMap::ResolutionFor(int asked, bool softwareRasteriser) {
    int r = Mathf::Clamp(asked, 256, 4096);
    return softwareRasteriser ? Mathf::Min(r, SoftwareResolution) : r;
}

ShadowView ShadowMap::Fit(const std::array<Vector3, 8>& corners, Vector3 lightDirection, int resolution) {
    ShadowView out;
    Vector3 dir = lightDirection.Normalized();
    if (dir.SqrMagnitude() == 0) dir = Vector3::down();
    // LookRotation needs an up vector that is not parallel to the direction, so a nearly vertical
    // sun uses forward instead.
    out.lightRotation =
        Quaternion::LookRotation(dir, Mathf::Abs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());

    // A sphere round the slice: its size does not change as the camera turns.
    Vector3 centre;
    for (const auto& c : corners)
        centre += c;
    centre /= 8.0f;
    float radius = 0;
    for (const auto& c : corners)
        radius = Mathf::Max(radius, Vector3::Distance(c, centre));
    // Rounding up to half units hides float noise that would change the texel size between frames;
    // 10.2 becomes 10.5, then 11 with the margin that the snap below draws on.
    radius = Mathf::Ceil(radius * 2.0f) * 0.5f + 0.5f;

    const float extent = 2.0f * radius;
    out.texelWorldSize = extent / static_cast<float>(resolution);
    Vector3 c = Quaternion::Inverse(out.lightRotation) * centre;
    // Snaps to whole texels: with texels of 0.25, 3.3 becomes 3.25. z stays as it is because it
    // does not decide which texel a point lands in.
    c.x = Mathf::Floor(c.x / out.texelWorldSize) * out.texelWorldSize;
    c.y = Mathf::Floor(c.y / out.texelWorldSize) * out.texelWorldSize;
    out.boxMin = {c.x - radius, c.y - radius, c.z - radius - CasterReach};
    out.boxMax = {c.x + radius, c.y + radius, c.z + radius};

    // View space of the light looks down -z, so light-space z becomes the distance to the plane.
    Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) *
                     Matrix4x4::TRS(Vector3::zero(), out.lightRotation, Vector3::one()).Inverse();
    Matrix4x4 projection =
        Matrix4x4::Ortho(out.boxMin.x, out.boxMax.x, out.boxMin.y, out.boxMax.y, out.boxMin.z, out.boxMax.z);
    out.viewProjection = projection * view;
    return out;
}

bool ShadowMap::Create(int resolution) {
    // Frees the old objects first, so calling again does not leak them.
    Destroy();
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes sampler2DShadow return a comparison, which linear filtering blends over four texels.
    // LEQUAL gives 1 for lit, so a map cleared to 1 shades nothing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!ok) {
        Destroy();
        return false;
    }
    _resolution = resolution;
    return true;
}

// Can be called repeatedly, as the names are zeroed. There is no destructor, so the owner must
// call this while the context is current.
void ShadowMap::Destroy() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_texture) glDeleteTextures(1, &_texture);
    _framebuffer = _texture = 0;
    _resolution = 0;
}

void ShadowMap::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _resolution, _resolution);
    // glClear obeys the depth mask, so depth writes must be on here.
    glClear(GL_DEPTH_BUFFER_BIT);
}

} // namespace engine
