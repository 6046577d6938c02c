#include "game/skins/BallPattern.h"

#include "engine/core/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace Vantoro {

namespace {
using engine::MeshPart;
using engine::PrimitiveShape;
using engine::Quaternion;
using engine::Vector3;

constexpr float R = 0.5f; // the mesh's unit sphere

// A direction across `n` (any will do for round pieces).
Vector3 Across(Vector3 n) {
    return std::fabs(n.y) < 0.9f ? Vector3::up() : Vector3::right();
}

// A flat round patch lying on the ball, a touch proud of it so it reads at any angle.
MeshPart Patch(Vector3 n, float size, int slot) {
    n = n.Normalized();
    MeshPart p;
    p.shape = PrimitiveShape::Sphere;
    p.position = n * (R - 0.07f);
    p.rotation = Quaternion::LookRotation(n, Across(n));
    p.scale = {size, size, 0.2f};
    p.slot = slot;
    return p;
}

// A band round the ball in the plane across `axis` at `height` (0 = a great circle), showing about
// `halfWidth` either side: a flattened torus just wider than the ball there.
MeshPart Band(Vector3 axis, float height, float halfWidth, float bulge, int slot) {
    MeshPart p;
    p.shape = PrimitiveShape::Ring;
    axis = axis.Normalized();
    p.rotation = Quaternion::FromToRotation(Vector3::up(), axis);
    p.position = axis * height;
    const float across = std::sqrt(std::fmax(R * R - height * height, 0.0f)) + bulge;
    // The unit ring is 1 across with a tube 0.1 thick; only the tube's outer part clears the ball.
    p.scale = {2 * across, halfWidth / 0.7f / 0.05f, 2 * across};
    p.slot = slot;
    return p;
}

// A five-pointed star centred on `n`: five flattened cones following the ball's curve round a disc.
void Star(std::vector<MeshPart>& out, Vector3 n, float radius, int slot) {
    n = n.Normalized();
    const Vector3 u = Vector3::Cross(Across(n), n).Normalized();
    const Vector3 v = Vector3::Cross(n, u);
    const float length = radius * 0.78f, base = radius * 0.68f;
    for (int k = 0; k < 5; ++k) {
        const float a = (90.0f + 72.0f * static_cast<float>(k)) * engine::Mathf::Deg2Rad;
        const Vector3 dir = u * std::cos(a) + v * std::sin(a);
        // The spike's middle sits on the ball, its axis along the surface there.
        const float arc = (radius - length * 0.5f) / R;
        const Vector3 at = n * std::cos(arc) + dir * std::sin(arc);
        const Vector3 along = dir * std::cos(arc) - n * std::sin(arc);
        MeshPart p;
        p.shape = PrimitiveShape::Cone;
        p.position = at * (R + 0.006f);
        p.rotation = Quaternion::LookRotation(at, along);
        p.scale = {base, length, 0.07f};
        p.slot = slot;
        out.push_back(p);
    }
    MeshPart core;
    core.shape = PrimitiveShape::Cylinder;
    core.position = n * (R - 0.006f);
    core.rotation = Quaternion::LookRotation(u, n);
    core.scale = {radius * 0.86f, 0.03f, radius * 0.86f};
    core.slot = slot;
    out.push_back(core);
}

// The twelve corners of an icosahedron: where a classic ball has its pentagons.
std::vector<Vector3> Icosahedron() {
    const float g = 1.618034f;
    std::vector<Vector3> out;
    for (float a : {-1.0f, 1.0f})
        for (float b : {-g, g}) {
            out.push_back(Vector3(0, a, b).Normalized());
            out.push_back(Vector3(a, b, 0).Normalized());
            out.push_back(Vector3(b, 0, a).Normalized());
        }
    return out;
}

// The twenty corners of a dodecahedron: the middles of the icosahedron's faces.
std::vector<Vector3> Dodecahedron() {
    const float g = 1.618034f, h = 1 / g;
    std::vector<Vector3> out;
    for (float a : {-1.0f, 1.0f})
        for (float b : {-1.0f, 1.0f}) {
            for (float c : {-1.0f, 1.0f})
                out.push_back(Vector3(a, b, c).Normalized());
            out.push_back(Vector3(0, a * h, b * g).Normalized());
            out.push_back(Vector3(a * h, b * g, 0).Normalized());
            out.push_back(Vector3(b * g, 0, a * h).Normalized());
        }
    return out;
}
} // namespace

std::vector<MeshPart> BallPattern::Pieces(Pattern pattern) {
    std::vector<MeshPart> out;
    const Vector3 x = Vector3::right(), y = Vector3::up(), z = Vector3::forward();
    switch (pattern) {
    case Pattern::Panels:
        for (Vector3 n : Icosahedron())
            out.push_back(Patch(n, 0.34f, 1));
        break;
    case Pattern::Dots:
        for (Vector3 n : Icosahedron())
            out.push_back(Patch(n, 0.2f, 1));
        for (Vector3 n : Dodecahedron())
            out.push_back(Patch(n, 0.13f, 2));
        break;
    case Pattern::Stars:
        for (Vector3 n : {x, -x, y, -y, z, -z})
            Star(out, n, 0.17f, 1);
        break;
    case Pattern::Stripes:
        // A broad band round the middle in the second colour between two narrow ones.
        out.push_back(Band(y, 0, 0.07f, 0.012f, 2));
        for (float side : {-1.0f, 1.0f})
            out.push_back(Band(y, side * 0.24f, 0.045f, 0.014f, 1));
        break;
    case Pattern::Flag:
        // Three crossed bands, each with a thin one of the second colour down its middle: a cross
        // from whichever side the ball is seen.
        for (Vector3 axis : {x, y, z})
            out.push_back(Band(axis, 0, 0.09f, 0.012f, 1));
        for (Vector3 axis : {x, y, z})
            out.push_back(Band(axis, 0, 0.035f, 0.02f, 2));
        break;
    case Pattern::Seams:
        for (Vector3 axis : {x, y, z})
            out.push_back(Band(axis, 0, 0.018f, 0.008f, 1));
        break;
    }
    return out;
}

void BallPattern::OnCreate() {
    Apply();
}

void BallPattern::Apply() {
    for (engine::MeshRenderer* r : sceneObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (r->sceneObject().name() != "Ball Mesh") continue;
        r->materials.resize(3);
        r->materials[2].color = secondColor;
        for (int slot : {1, 2})
            r->materials[static_cast<size_t>(slot)].emission =
                r->materials[static_cast<size_t>(slot)].color * glow;
        r->parts = Pieces(pattern);
    }
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::BallPattern::Pattern) {
    using P = Vantoro::BallPattern::Pattern;
    type.Value("Panels", P::Panels);
    type.Value("Stars", P::Stars);
    type.Value("Stripes", P::Stripes);
    type.Value("Flag", P::Flag);
    type.Value("Seams", P::Seams);
    type.Value("Dots", P::Dots);
}

ENGINE_REFLECT(Vantoro::BallPattern) {
    using Vantoro::BallPattern;
    type.Field("pattern", &BallPattern::pattern);
    type.Field("secondColor", &BallPattern::secondColor);
    type.Field("glow", &BallPattern::glow);
}
