/*
 * Draws shop icons from a skin's model without rendering the scene. Paint builds a temporary copy
 * of the model, reads it into plain data and removes it; the sprite's draw function then works
 * from that data alone. A ball becomes a BallLook and is shaded pixel by pixel, while other models
 * become flat outlines painted from back to front. Reading has to finish before the copy is
 * destroyed.
 */
#include "game/skins/SkinIconPainter.h"

#include "engine/animation/BallRig.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Vantoro {

namespace {

using engine::Color;
using engine::PrimitiveShape;
using engine::Vector2;
using engine::Vector3;

// One primitive of the model flattened to a convex outline. ReadModel sorts these by depth, and
// Draw relies on that order for overlaps.
struct Piece {
    std::vector<Vector2> hull; // in model units, y up
    float depth = 0;
    Color color;
};

// Points on the outline of a unit primitive (see PrimitiveShape), enough for a fair silhouette.
std::vector<Vector3> Samples(PrimitiveShape shape) {
    std::vector<Vector3> out;
    auto circle = [&](float y, float r) {
        for (int i = 0; i < 16; ++i) {
            float a = 6.2831853f * i / 16;
            out.push_back({r * std::cos(a), y, r * std::sin(a)});
        }
    };
    auto sphere = [&](float cy) {
        // Seven rings from pole to pole in steps of 30 degrees. For j = 1 the ring lies 0.25 above
        // the centre with radius 0.433; at the poles all 16 points fall together, which Hull
        // removes.
        for (int j = -3; j <= 3; ++j) {
            float lat = 1.5707963f * j / 3;
            circle(cy + 0.5f * std::sin(lat), 0.5f * std::cos(lat));
        }
    };
    switch (shape) {
    case PrimitiveShape::Box:
        // The three low bits of i pick the sign of x, y and z: i = 5 gives (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i)
            out.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
        break;
    case PrimitiveShape::Sphere:
        sphere(0);
        break;
    case PrimitiveShape::Capsule:
        // The two end spheres are enough, since the convex hull fills in the straight sides
        // between them.
        sphere(0.5f);
        sphere(-0.5f);
        break;
    case PrimitiveShape::Cylinder:
        circle(1, 0.5f);
        circle(-1, 0.5f);
        break;
    case PrimitiveShape::Cone:
        circle(-0.5f, 0.5f);
        out.push_back({0, 0.5f, 0});
        break;
    default:
        break; // planes and rings do not make icons
    }
    return out;
}

// Convex hull by the monotone chain method: after sorting by x, then y, one pass builds the lower
// edge and a second pass back builds the upper one. Convex outlines suffice because each primitive
// sampled here is convex.
std::vector<Vector2> Hull(std::vector<Vector2> p) {
    std::sort(p.begin(), p.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vector2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // A cross product of zero also drops the middle point, so duplicates and points along a
        // straight edge do not survive.
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // t marks the end of the lower chain, so the way back cannot remove points that belong to it.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    // The second pass ends on the starting point again, so that repeated last entry is cut off.
    h.resize(k - 1);
    return h;
}

// The clamp matters when brightening: 0.95 at factor 1.12 would be 1.064 and is held at 1. Alpha
// is left unscaled.
Color Scaled(Color c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f),
            c.a};
}

// A three-quarter view: turned 25 degrees and looked at slightly from above.
Vector3 View(Vector3 p) {
    const float yaw = 0.436f, pitch = 0.17f;
    float x = p.x * std::cos(yaw) + p.z * std::sin(yaw);
    float z = -p.x * std::sin(yaw) + p.z * std::cos(yaw);
    float y = p.y * std::cos(pitch) + z * std::sin(pitch);
    z = -p.y * std::sin(pitch) + z * std::cos(pitch);
    // The viewer faces the model, so the model's left is on the viewer's right.
    return {-x, y, z};
}

std::vector<Piece> ReadModel(engine::SceneObject& model) {
    std::vector<Piece> pieces;
    // Poses are read once per part, not per outline point: a rig's world pose is costly to work
    // out. The arithmetic is TransformPoint's and InverseTransformPoint's, step for step.
    engine::Transform& root = model.transform();
    const Vector3 rootPosition = root.position();
    const engine::Quaternion rootInverse = engine::Quaternion::Inverse(root.rotation());
    const Vector3 rootScale = root.lossyScale();
    auto toRoot = [&](Vector3 p) {
        Vector3 local = rootInverse * (p - rootPosition);
        // An axis scaled to zero has no inverse; its coordinate becomes 0 instead of infinity or
        // NaN.
        return Vector3{rootScale.x != 0 ? local.x / rootScale.x : 0.0f,
                       rootScale.y != 0 ? local.y / rootScale.y : 0.0f,
                       rootScale.z != 0 ? local.z / rootScale.z : 0.0f};
    };
    // A renderer gives one piece for its own shape and one for each of its parts, all measured
    // relative to the model's root so that the place where the copy was built does not matter.
    for (engine::MeshRenderer* r : model.GetComponentsInChildren<engine::MeshRenderer>()) {
        engine::Transform& t = r->transform();
        const Vector3 position = t.position();
        const engine::Quaternion rotation = t.rotation();
        const Vector3 scale = t.lossyScale();
        auto add = [&](PrimitiveShape shape, Vector3 pos, engine::Quaternion rot, Vector3 size, int slot) {
            Piece piece;
            std::vector<Vector2> flat;
            float depth = 0;
            std::vector<Vector3> samples = Samples(shape);
            // Shapes without samples, such as planes and rings, leave here, before the average
            // depth would divide by zero.
            if (samples.empty()) return;
            for (Vector3 s : samples) {
                // The sample goes from the part's unit space to the mesh, then to the world, the
                // model's root and finally the view.
                Vector3 local = pos + rot * Vector3::Scale(size, s);
                Vector3 v = View(toRoot(position + rotation * Vector3::Scale(scale, local)));
                flat.push_back({v.x, v.y});
                depth += v.z;
            }
            piece.hull = Hull(std::move(flat));
            piece.depth = depth / static_cast<float>(samples.size());
            piece.color = r->MaterialForSlot(slot).color;
            pieces.push_back(std::move(piece));
        };
        add(r->shape, {}, engine::Quaternion::identity(), Vector3::one(), 0);
        for (const engine::MeshPart& part : r->parts)
            add(part.shape, part.position, part.rotation, part.scale, part.slot);
    }
    // Painter's order: pieces with a smaller average depth are drawn first and covered by later
    // ones. The stable sort keeps pieces of equal depth in the order they were read.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.depth < b.depth; });
    return pieces;
}

// A ball is drawn as a lit sphere with its pattern on it: each pixel of the disc is a point of the ball
// mesh's unit sphere, coloured by the last of the mesh's pieces that covers it there.
struct BallPiece {
    PrimitiveShape shape;
    Vector3 position;
    engine::Quaternion back; // into the piece's unit space
    Vector3 inverseScale;
    float reach; // no point of the piece is further than this from its position
    int slot;
};

// The order of the pieces is the order of covering, later over earlier. There is at least one slot
// colour, which BallColorAt needs for its clamp.
struct BallLook {
    std::vector<BallPiece> pieces;
    std::vector<Color> slots;
};

// How far a unit shape reaches from its centre, at scale 1.
float Reach(PrimitiveShape shape) {
    // Rounded up from the farthest point of each shape: a box corner lies at sqrt(0.75) = 0.866, a
    // cylinder rim at sqrt(1.25) = 1.118, a cone's base rim at 0.707. The default covers spheres
    // and rings, which reach 0.5.
    switch (shape) {
    case PrimitiveShape::Box:
        return 0.87f;
    case PrimitiveShape::Cylinder:
        return 1.12f;
    case PrimitiveShape::Capsule:
        return 1.0f;
    case PrimitiveShape::Cone:
        return 0.71f;
    default:
        return 0.55f;
    }
}

bool Inside(PrimitiveShape shape, Vector3 q) {
    const float radial = std::sqrt(q.x * q.x + q.z * q.z);
    switch (shape) {
    case PrimitiveShape::Sphere:
        return q.SqrMagnitude() <= 0.25f;
    case PrimitiveShape::Box:
        return std::fabs(q.x) <= 0.5f && std::fabs(q.y) <= 0.5f && std::fabs(q.z) <= 0.5f;
    case PrimitiveShape::Cylinder:
        return std::fabs(q.y) <= 1 && radial <= 0.5f;
    case PrimitiveShape::Cone:
        // The allowed radius shrinks evenly from 0.5 at the base (y = -0.5) through 0.25 at the
        // middle to 0 at the tip.
        return q.y >= -0.5f && q.y <= 0.5f && radial <= 0.5f * (0.5f - q.y);
    case PrimitiveShape::Ring:
        // A tube of radius 0.05 around a circle of radius 0.45.
        return (radial - 0.45f) * (radial - 0.45f) + q.y * q.y <= 0.05f * 0.05f;
    case PrimitiveShape::Capsule: {
        // Clamping y finds the nearest point on the capsule's axis, so one distance test covers
        // both the sides and the round ends.
        const float y = std::clamp(q.y, -0.5f, 0.5f);
        return radial * radial + (q.y - y) * (q.y - y) <= 0.25f;
    }
    default:
        return false;
    }
}

// Gives nothing for a model without a BallRig or without an object named "Ball Mesh"; Paint then
// falls back to ReadModel.
std::optional<BallLook> ReadBall(engine::SceneObject& model) {
    if (!model.GetComponent<engine::BallRig>()) return std::nullopt;
    for (engine::MeshRenderer* r : model.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (r->sceneObject().name() != "Ball Mesh") continue;
        BallLook look;
        for (const engine::MeshPart& part : r->parts) {
            const Vector3 sc = part.scale;
            // A flat part has no inverse scale, so it is left out of the pattern.
            if (sc.x == 0 || sc.y == 0 || sc.z == 0) continue;
            look.pieces.push_back(
                {part.shape, part.position, engine::Quaternion::Inverse(part.rotation),
                 Vector3(1 / sc.x, 1 / sc.y, 1 / sc.z),
                 Reach(part.shape) * std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)}),
                 part.slot});
        }
        // Runs at least once, so a mesh without materials still yields a colour for slot 0.
        for (size_t i = 0; i < std::max<size_t>(r->materials.size(), 1); ++i) {
            const engine::Material& m = r->MaterialForSlot(static_cast<int>(i));
            // Glow is added to the plain colour, since the shading in DrawBall knows one base
            // colour per slot.
            look.slots.push_back({std::min(m.color.r + m.emission.r, 1.0f),
                                  std::min(m.color.g + m.emission.g, 1.0f),
                                  std::min(m.color.b + m.emission.b, 1.0f), 1});
        }
        return look;
    }
    return std::nullopt;
}

Color BallColorAt(const BallLook& look, Vector3 p) {
    // Slot 0 is the ball's ground colour, kept where no piece covers the point.
    int slot = 0;
    for (const BallPiece& piece : look.pieces) {
        // A cheap distance test before the exact one. The margin of 0.03 allows for the lift
        // below: at radius 0.5, a factor of 1.05 moves the point out by 0.025.
        if ((p - piece.position).SqrMagnitude() > (piece.reach + 0.03f) * (piece.reach + 0.03f)) continue;
        // A point just above the surface too, for pieces that stand a little proud of it.
        for (float lift : {1.0f, 1.02f, 1.05f}) {
            const Vector3 q = Vector3::Scale(piece.back * (p * lift - piece.position), piece.inverseScale);
            if (Inside(piece.shape, q)) {
                // The break ends the lift loop alone; the remaining pieces are still tried, so the
                // last one covering the point wins.
                slot = piece.slot;
                break;
            }
        }
    }
    // A slot number beyond the materials takes the last colour, a negative one the first.
    return look.slots[static_cast<size_t>(std::clamp<int>(slot, 0, static_cast<int>(look.slots.size()) - 1))];
}

std::vector<std::uint8_t> DrawBall(const BallLook& look, int w, int h) {
    engine::SpritePainter painter(w, h);
    const Vector2 c{w * 0.5f, h * 0.5f};
    const float radius = 0.42f * static_cast<float>(std::min(w, h));
    // Seen a little from above and from the side, so three faces of the pattern show.
    const engine::Quaternion view = engine::Quaternion::Euler(14, -20, 0);
    const Vector3 light = Vector3(-0.45f, 0.65f, 0.6f).Normalized();
    auto disc = [c, radius](Vector2 q) { return engine::SpritePainter::Circle(q, c, radius); };
    // A dark disc 2.5 pixels wider than the ball goes down first; what the ball leaves uncovered
    // is its outline.
    painter.Fill([&](Vector2 q) { return disc(q) - 2.5f; }, Color{0.05f, 0.05f, 0.08f, 1});
    painter.Fill(disc, [&](Vector2 q) {
        // Turns the pixel into a point on a unit sphere, with y flipped because pixel rows count
        // downwards.
        const float sx = (q.x - c.x) / radius, sy = (c.y - q.y) / radius;
        // Pixels blended at the rim can lie just outside the disc, where the root would be taken
        // of a negative number.
        const float sz = std::sqrt(std::max(0.0f, 1 - sx * sx - sy * sy));
        const Vector3 n{sx, sy, sz};
        // Halved because the ball mesh's sphere has radius 0.5.
        const Color base = BallColorAt(look, view * Vector3(-sx, sy, -sz) * 0.5f);
        // The side turned away from the light keeps 0.38 of its colour; a point facing it squarely
        // gets the full 1.0.
        const float diffuse = 0.38f + 0.62f * std::max(0.0f, Vector3::Dot(n, light));
        const Vector3 half = (light + Vector3::forward()).Normalized();
        // The high exponent keeps the highlight small, and it adds at most 0.3 equally to the
        // three channels, so it looks white.
        const float shine = 0.3f * std::pow(std::max(0.0f, Vector3::Dot(n, half)), 28.0f);
        return Color{std::min(base.r * diffuse + shine, 1.0f), std::min(base.g * diffuse + shine, 1.0f),
                     std::min(base.b * diffuse + shine, 1.0f), 1};
    });
    return painter.ToRGBA8();
}

std::vector<std::uint8_t> Draw(const std::vector<Piece>& pieces, int w, int h) {
    engine::SpritePainter painter(w, h);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Piece& p : pieces)
        for (Vector2 v : p.hull) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
    const float margin = 0.08f * static_cast<float>(w);
    // The smaller of the two fits keeps the proportions. On a 100 by 100 icon the margin is 8, so
    // a model 1 wide and 2 high gets min(84, 42) = 42 pixels per unit. The lower bound avoids
    // dividing by zero for a model without extent.
    const float scale = std::min((w - 2 * margin) / std::max(maxX - minX, 1e-4f),
                                 (h - 2 * margin) / std::max(maxY - minY, 1e-4f));
    const Vector2 mid{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
    for (const Piece& p : pieces) {
        std::vector<Vector2> px;
        float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
        for (Vector2 v : p.hull) {
            Vector2 q{w * 0.5f + (v.x - mid.x) * scale, h * 0.5f - (v.y - mid.y) * scale};
            top = std::min(top, q.y), bottom = std::max(bottom, q.y);
            left = std::min(left, q.x), right = std::max(right, q.x);
            px.push_back(q);
        }
        // Fewer than three points enclose no area, as with a shape seen exactly edge-on.
        if (px.size() < 3) continue;
        // Only the pixels round the part: its rim reaches 2.1 pixels past its outline.
        const engine::LayoutRect near =
            engine::LayoutRect::FromMinMax({left - 3, top - 3}, {right + 3, bottom + 3});
        auto shape = [px](Vector2 q) { return engine::SpritePainter::Polygon(q, px); };
        // The dark rim is painted per part rather than round the whole figure, so limbs stay
        // distinct where they overlap the body.
        painter.Fill([shape](Vector2 q) { return shape(q) - 1.6f; }, Scaled(p.color, 0.35f), &near);
        // Lit from above: the top of each part a little brighter than its bottom.
        Color light = Scaled(p.color, 1.12f), dark = Scaled(p.color, 0.78f);
        painter.Fill(shape, engine::SpritePainter::Vertical(light, dark, top, bottom), &near);
    }
    return painter.ToRGBA8();
}

} // namespace

std::shared_ptr<engine::Sprite> SkinIconPainter::Paint(const SkinData& skin) {
    if (!skin.skinTemplate) return nullptr;
    // Built far from the pitch and taken away at once: only its meshes in the rest pose are read.
    engine::SceneObject* model =
        engine::Instantiate(*skin.skinTemplate, Vector3(0, -500, 0), engine::Quaternion::identity());
    if (!model) return nullptr;
    std::optional<BallLook> ball = ReadBall(*model);
    std::vector<Piece> pieces = ball ? std::vector<Piece>{} : ReadModel(*model);
    // Destroy takes effect at the end of the frame; switching the copy off first takes it out of
    // play straight away.
    model->SetActive(false);
    engine::Destroy(model);
    if (ball)
        return std::make_shared<engine::Sprite>(
            "skins/" + skin.skinName, Size, Size, engine::Vector4{},
            [look = std::move(*ball)](int w, int h) { return DrawBall(look, w, h); });
    // Null tells SkinData::Icon that nothing could be drawn. A ball never gets here, since even
    // one without pattern pieces has its ground colour.
    if (pieces.empty()) return nullptr;
    return std::make_shared<engine::Sprite>(
        "skins/" + skin.skinName, Size, Size, engine::Vector4{},
        [pieces = std::move(pieces)](int w, int h) { return Draw(pieces, w, h); });
}

} // namespace Vantoro
