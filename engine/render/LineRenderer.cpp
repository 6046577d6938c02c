/*
 * Turns a list of points into camera-facing quads, appended to the caller's vertex list.
 * BuildBillboards brings the points into world space, then writes one square per point for dots,
 * or one quad per segment for a solid line. Width and colour follow the point's index, not the
 * length travelled, so unevenly spaced points stretch the gradient.
 */
#include "engine/render/LineRenderer.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {} // namespace

void LineRenderer::SetPosition(int index, Vector3 position) {
    // Checked before the cast below, which would turn a negative index into a huge one.
    if (index < 0 || index >= positionCount())
        throw std::out_of_range(
            fmt::format("index {} is outside the line's {} points", index, positionCount()));
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range(
            fmt::format("index {} is outside the line's {} points", index, positionCount()));
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::BuildBillboards(Vector3 cameraPosition, Vector3 viewDirection, bool orthographic,
                                   Vector3 cameraRight, Vector3 cameraUp,
                                   std::vector<BillboardVertex>& out) const {
    const int n = positionCount();
    if (n == 0) return;
    // Points are transformed once here because the strip reads each of them several times.
    std::vector<Vector3> world(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        world[static_cast<size_t>(i)] = useWorldSpace
                                            ? positions[static_cast<size_t>(i)]
                                            : transform().TransformPoint(positions[static_cast<size_t>(i)]);
    // Three looped points give 4, and i % n maps index 3 back to point 0. Two points have no area
    // to close around and stay an open line.
    const int points = loop && n > 2 ? n + 1 : n; // a loop repeats the first point at the end
    auto at = [&](int i) { return world[static_cast<size_t>(i % n)]; };
    // Share of the way by index: with 5 points, i = 1 gives 0.25. A single point would divide by
    // zero, hence the guard.
    auto along = [&](int i) {
        return points > 1 ? static_cast<float>(i) / static_cast<float>(points - 1) : 0.0f;
    };

    if (style == LineStyle::Dots) {
        for (int i = 0; i < n; ++i) {
            // Dots divide by n - 1 even on a loop, since they do not repeat the first point; the
            // last dot gets exactly the end width and colour.
            float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
            float half = Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
            Color c = Color::Lerp(startColor, endColor, t);
            Vector3 p = at(i), r = cameraRight * half, u = cameraUp * half;
            out.push_back({p - r - u, 0, 0, 1, c});
            out.push_back({p + r - u, 1, 0, 1, c});
            out.push_back({p + r + u, 1, 1, 1, c});
            out.push_back({p - r + u, 0, 1, 1, c});
        }
        return;
    }
    if (points < 2) return;
    // Each point gets a sideways offset across both the line and the view, shared by the two
    // segments that meet there, so the strip has no cracks at its bends.
    std::vector<Vector3> side(static_cast<size_t>(points));
    Vector3 lastSide = cameraRight;
    for (int i = 0; i < points; ++i) {
        // On a loop both copies of point 0 take n - 1 and 1 as neighbours, so their tangents agree
        // and the strip meets itself. The ends of an open line use the point itself in place of
        // the missing neighbour.
        Vector3 prev = at(i > 0 ? i - 1 : (loop && n > 2 ? n - 1 : 0));
        Vector3 next = at(i < points - 1 ? i + 1 : (loop && n > 2 ? 1 : i));
        Vector3 tangent = (next - prev).Normalized();
        Vector3 toCamera = orthographic ? -viewDirection : (cameraPosition - at(i)).Normalized();
        Vector3 s = Vector3::Cross(tangent, toCamera).Normalized();
        // Reusing the previous side, or the camera's right at the first point, keeps the strip
        // from pinching to zero width here.
        if (s.SqrMagnitude() == 0) s = lastSide; // looking straight along the line
        lastSide = s;
        side[static_cast<size_t>(i)] = s * (Mathf::LerpUnclamped(startWidth, endWidth, along(i)) * 0.5f);
    }
    for (int i = 0; i + 1 < points; ++i) {
        Vector3 a = at(i), b = at(i + 1);
        Vector3 sa = side[static_cast<size_t>(i)], sb = side[static_cast<size_t>(i + 1)];
        Color ca = Color::Lerp(startColor, endColor, along(i)),
              cb = Color::Lerp(startColor, endColor, along(i + 1));
        // Corners go round the quad in the same order as for dots. The second coordinate runs from
        // 0 to 1 over the whole line, not over each segment.
        out.push_back({a - sa, 0, along(i), 0, ca});
        out.push_back({a + sa, 1, along(i), 0, ca});
        out.push_back({b + sb, 1, along(i + 1), 0, cb});
        out.push_back({b - sb, 0, along(i + 1), 0, cb});
    }
}

const std::vector<LineRenderer*>& LineRenderer::All() {
    return World::Get().Enabled<LineRenderer>();
}

void LineRenderer::OnEnable() {
    World::Get().AddEnabled(this);
}

void LineRenderer::OnDisable() {
    World::Get().RemoveEnabled(this);
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::LineStyle);

ENGINE_REFLECT(engine::LineRenderer) {
    using engine::LineRenderer;
    type.Field("positions", &LineRenderer::positions);
    type.Field("startWidth", &LineRenderer::startWidth);
    type.Field("endWidth", &LineRenderer::endWidth);
    type.Field("startColor", &LineRenderer::startColor);
    type.Field("endColor", &LineRenderer::endColor);
    type.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    type.Field("loop", &LineRenderer::loop);
    type.Field("style", &LineRenderer::style);
}
