// The exact yes-or-no tests behind trigger volumes and sphere overlaps, on the cases where the
// obvious shortcuts (bounding boxes, face axes only) go wrong.
#include "engine/physics/ShapeOverlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// Checks ShapeOverlap's yes-or-no answers for boxes, spheres and capsules in three ways. A table
// of hand-worked placements sits just either side of touching, a slow reference distance judges
// random capsule and box pairs, and Test is held to TestExact over random pairs of the three
// kinds. The small builders make the shapes, and position and rotation are passed separately at
// the call. In the table and random tests each pair is also asked with its arguments swapped,
// since the answer must not depend on order. The random tests use fixed seeds, so a failing case
// number can be replayed.
Collider::Shape Box(Vector3 size) {
    Collider::Shape s;
    s.kind = Collider::Shape::Kind::Box;
    s.halfExtents = size * 0.5f;
    return s;
}
Collider::Shape Sphere(float r) {
    Collider::Shape s;
    s.kind = Collider::Shape::Kind::Sphere;
    s.radius = r;
    return s;
}
// Here h is the whole height, caps included, so the centre line reaches h / 2 - r either side of
// the middle: Capsule(0.5f, 3, 1) has cap centres at y = ±1 and tips at ±1.5. The axis is 0, 1 or
// 2 for x, y or z, and h should be at least 2 * r or that half length turns negative.
Collider::Shape Capsule(float r, float h, int axis) {
    Collider::Shape s;
    s.kind = Collider::Shape::Kind::Capsule;
    s.radius = r;
    s.height = h;
    s.direction = axis;
    return s;
}

struct OverlapCase {
    const char* what;
    Collider::Shape a;
    Vector3 pa;
    Vector3 ea; // Euler degrees
    Collider::Shape b;
    Vector3 pb;
    Vector3 eb;
    // Touching counts as overlap: two spheres of radius 1 whose centres are 2 apart expect true.
    bool overlap;
};

class PhysicsShapeOverlap : public testing::TestWithParam<OverlapCase> {};

TEST_P(PhysicsShapeOverlap, MatchesTheGeometry) {
    const OverlapCase& c = GetParam();
    Quaternion ra = Quaternion::Euler(c.ea), rb = Quaternion::Euler(c.eb);
    EXPECT_EQ(ShapeOverlap::Test(c.a, c.pa, ra, c.b, c.pb, rb), c.overlap) << c.what;
    EXPECT_EQ(ShapeOverlap::Test(c.b, c.pb, rb, c.a, c.pa, ra), c.overlap) << c.what << " (swapped)";
}

// Zero Euler angles, for shapes left unturned.
const Vector3 none{};

// Most cases come in pairs that bracket the touching distance. A unit box turned 45 degrees
// reaches 0.707 along x, so from 1.2 its corner lies at 0.493, inside the other's face at 0.5, and
// from 1.25 at 0.543, outside. The sphere at (0.8, 0.8) is 0.424 from the corner, between radii
// 0.4 and 0.45. The slanted capsule's line passes 0.354 from the corner, between 0.3 and 0.4. A
// new case should keep clear of the exact limit unless its numbers are exact in float.
INSTANTIATE_TEST_SUITE_P(
    PhysicsShapeOverlap, PhysicsShapeOverlap,
    testing::Values(
        OverlapCase{
            "boxes face to face touch", Box({1, 1, 1}), {}, none, Box({1, 1, 1}), {1, 0, 0}, none, true},
        OverlapCase{
            "boxes a hair apart", Box({1, 1, 1}), {}, none, Box({1, 1, 1}), {1.01f, 0, 0}, none, false},
        OverlapCase{"turned box pokes in with a corner",
                    Box({1, 1, 1}),
                    {},
                    none,
                    Box({1, 1, 1}),
                    {1.2f, 0, 0},
                    {0, 0, 45},
                    true},
        OverlapCase{"turned box corner just short",
                    Box({1, 1, 1}),
                    {},
                    none,
                    Box({1, 1, 1}),
                    {1.25f, 0, 0},
                    {0, 0, 45},
                    false},
        // Crossed edges: only the axis across both edges separates them.
        OverlapCase{"crossed edges apart",
                    Box({1, 1, 1}),
                    {},
                    {45, 0, 0},
                    Box({1, 1, 1}),
                    {0, 1.5f, 0},
                    {0, 0, 45},
                    false},
        OverlapCase{"crossed edges meet",
                    Box({1, 1, 1}),
                    {},
                    {45, 0, 0},
                    Box({1, 1, 1}),
                    {0, 1.4f, 0},
                    {0, 0, 45},
                    true},
        OverlapCase{"sphere beside a box corner",
                    Box({1, 1, 1}),
                    {},
                    none,
                    Sphere(0.4f),
                    {0.8f, 0.8f, 0},
                    none,
                    false},
        OverlapCase{
            "sphere on a box corner", Box({1, 1, 1}), {}, none, Sphere(0.45f), {0.8f, 0.8f, 0}, none, true},
        OverlapCase{"sphere inside a box", Box({4, 4, 4}), {}, none, Sphere(0.1f), {}, none, true},
        OverlapCase{"spheres touch", Sphere(1), {}, none, Sphere(1), {0, 2, 0}, none, true},
        OverlapCase{"spheres apart", Sphere(1), {}, none, Sphere(1), {0, 2.01f, 0}, none, false},
        // The cap's centre is at 1 (half height less the radius): touching up to 2.
        OverlapCase{"sphere at a capsule's cap",
                    Capsule(0.5f, 3, 1),
                    {},
                    none,
                    Sphere(0.5f),
                    {0, 1.95f, 0},
                    none,
                    true},
        OverlapCase{
            "sphere past the cap", Capsule(0.5f, 3, 1), {}, none, Sphere(0.5f), {0, 2.05f, 0}, none, false},
        OverlapCase{
            "capsule above a box", Box({1, 1, 1}), {}, none, Capsule(0.25f, 3, 0), {0, 0.8f, 0}, none, false},
        OverlapCase{"capsule resting into a box",
                    Box({1, 1, 1}),
                    {},
                    none,
                    Capsule(0.25f, 3, 0),
                    {0, 0.7f, 0},
                    none,
                    true},
        OverlapCase{"slanted capsule past a box corner",
                    Box({1, 1, 1}),
                    {},
                    none,
                    Capsule(0.3f, 3, 0),
                    {0.75f, 0.75f, 0},
                    {0, 0, -45},
                    false},
        OverlapCase{"slanted capsule over a box corner",
                    Box({1, 1, 1}),
                    {},
                    none,
                    Capsule(0.4f, 3, 0),
                    {0.75f, 0.75f, 0},
                    {0, 0, -45},
                    true},
        OverlapCase{"capsule through a turned box",
                    Box({1, 1, 1}),
                    {},
                    {30, 20, 10},
                    Capsule(0.1f, 6, 2),
                    {0, 0, 0},
                    none,
                    true},
        OverlapCase{"parallel capsules touch",
                    Capsule(0.25f, 2, 1),
                    {},
                    none,
                    Capsule(0.25f, 2, 1),
                    {0.5f, 0, 0},
                    none,
                    true},
        OverlapCase{"parallel capsules apart",
                    Capsule(0.25f, 2, 1),
                    {},
                    none,
                    Capsule(0.25f, 2, 1),
                    {0.51f, 0, 0},
                    none,
                    false},
        OverlapCase{"crossed capsules apart",
                    Capsule(0.2f, 4, 0),
                    {},
                    none,
                    Capsule(0.2f, 4, 2),
                    {0, 0.45f, 0},
                    none,
                    false},
        OverlapCase{"crossed capsules meet",
                    Capsule(0.2f, 4, 0),
                    {},
                    none,
                    Capsule(0.2f, 4, 2),
                    {0, 0.35f, 0},
                    none,
                    true}));

TEST(PhysicsShapeOverlapSphere, TouchesSphereUsesTheRotatedShape) {
    // Half extents are (2, 0.1, 0.1), so the sphere's centre lies on the end face of the unturned
    // bar. Turned 90 degrees about z, the bar reaches only 0.1 along x, leaving a gap of 1.9
    // against a radius of 0.15.
    Collider::Shape box = Box({4, 0.2f, 0.2f});
    // Lying along x the bar reaches (1.9, 0, 0); stood up along y it does not.
    EXPECT_TRUE(ShapeOverlap::TouchesSphere(box, {}, Quaternion::identity(), {2, 0, 0}, 0.15f));
    EXPECT_FALSE(ShapeOverlap::TouchesSphere(box, {}, Quaternion::Euler(0, 0, 90), {2, 0, 0}, 0.15f));
}

} // namespace

namespace {

// Least distance from a segment to an axis-aligned box at the origin, in doubles, by dense sampling
// and a fine search around the best sample: slow, plainly right.
double ReferenceSegmentBox(Vector3 p, Vector3 q, Vector3 he) {
    // Squared distance from the point at fraction t to the box. An axis on which the point lies
    // within the half extent adds nothing, so a point inside gives 0; at x = 0.8 with half extent
    // 0.5 the gap is 0.3.
    auto at = [&](double t) {
        double sum = 0;
        for (int i = 0; i < 3; ++i) {
            double x = p[i] + (static_cast<double>(q[i]) - p[i]) * t;
            double gap = std::max(0.0, std::abs(x) - he[i]);
            sum += gap * gap;
        }
        return sum;
    };
    const int n = 2000;
    int best = 0;
    for (int k = 1; k <= n; ++k)
        if (at(double(k) / n) < at(double(best) / n)) best = k;
    // Distance to a convex box is convex along the segment, so the minimum must lie within one
    // sample of the best one. The clamp keeps the search on the segment when the best sample is an
    // end.
    double lo = std::max(0.0, (best - 1.0) / n), hi = std::min(1.0, (best + 1.0) / n);
    // Each round drops the third that cannot hold the only minimum, so 200 rounds shrink the
    // bracket down to double rounding.
    for (int i = 0; i < 200; ++i) {
        double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (at(a) < at(b))
            hi = b;
        else
            lo = a;
    }
    // Including both ends means an end that is nearest is measured exactly. The result is 0 when
    // the segment enters the box, however deep it goes.
    return std::sqrt(std::min({at(lo), at(0.0), at(1.0)}));
}

} // namespace

// Capsules against boxes in many random placements, rotated boxes among them: the answer follows
// the true distance everywhere but within a hair of touching.
TEST(PhysicsShapeOverlapCapsuleBox, AgreesWithTheTrueDistance) {
    uint32_t seed = 12345;
    auto next = [&](float lo, float hi) {
        // Unsigned arithmetic wraps by definition, which the generator relies on. The low bits of
        // such a sequence repeat quickly, so they are shifted out; the 24 left fit a float
        // exactly.
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        Collider::Shape box = Box({next(0.05f, 4), next(0.05f, 4), next(0.05f, 4)});
        Collider::Shape cap = Capsule(next(0.05f, 1), 0, i % 3);
        // Height follows from the radius so that the centre line's length is never negative; near
        // 0 the capsule is almost a sphere.
        cap.height = cap.radius * 2 + next(0, 4);
        Vector3 pa{next(-3, 3), next(-3, 3), next(-3, 3)}, pb{next(-3, 3), next(-3, 3), next(-3, 3)};
        Quaternion ra =
            i % 4 == 0 ? Quaternion::identity() : Quaternion::Euler(next(0, 360), next(0, 360), next(0, 360));
        Quaternion rb = Quaternion::Euler(next(0, 360), next(0, 360), next(0, 360));
        Vector3 axis;
        // Half the centre line in the capsule's own frame; turning it by rb and adding or
        // subtracting it from pb gives the two cap centres.
        axis[cap.direction] = cap.height * 0.5f - cap.radius;
        Quaternion inv = Quaternion::Inverse(ra);
        // The reference knows only an unturned box at the origin, so both ends are moved into the
        // box's frame: first its centre is taken away, then its rotation undone.
        Vector3 p = inv * (pb - rb * axis - pa), q = inv * (pb + rb * axis - pa);
        double d = ReferenceSegmentBox(p, q, box.halfExtents);
        // The band grows with the radius: at 0.5, distances within 0.0015 of touching are skipped.
        if (std::abs(d - cap.radius) < 1e-3 * (1 + cap.radius)) continue; // touching: float noise decides
        ++checked;
        bool overlap = d <= cap.radius;
        ASSERT_EQ(ShapeOverlap::Test(box, pa, ra, cap, pb, rb), overlap)
            << "case " << i << ", distance " << d;
        ASSERT_EQ(ShapeOverlap::Test(cap, pb, rb, box, pa, ra), overlap) << "case " << i << " (swapped)";
    }
    // Keeps the skip above from hollowing out the test: fewer than 100 of the 3000 cases may fall
    // in the band.
    EXPECT_GT(checked, 2900);
}

// The quick answers from the spheres about the centres never differ from the full test: every pair
// of kinds, placed near the bounding and the inner spheres' reach, near the origin and far out.
TEST(PhysicsShapeOverlapShortcut, AnswersAsTheFullTestDoes) {
    uint32_t seed = 777;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto shape = [&](int kind) {
        if (kind == 0) return Box({next(0.01f, 3), next(0.01f, 3), next(0.01f, 3)});
        if (kind == 1) return Sphere(next(0.01f, 1.5f));
        // The cast truncates, so a limit of 2.99 yields axes 0, 1 and 2 but never 3.
        Collider::Shape c = Capsule(next(0.01f, 0.8f), 0, static_cast<int>(next(0, 2.99f)));
        c.height = c.radius * 2 + next(0, 3);
        return c;
    };
    for (int i = 0; i < 20000; ++i) {
        // The two indices run through all nine ordered pairs of kinds; i = 5 gives a capsule and a
        // sphere.
        Collider::Shape a = shape(i % 3), b = shape(i / 3 % 3);
        // Odd cases sit at z = 150, where neighbouring floats are about 0.000015 apart, so
        // rounding differs from that near the origin.
        const Vector3 origin = i % 2 ? Vector3{0, 0, 150} : Vector3{};
        Vector3 dir{next(-1, 1), next(-1, 1), next(-1, 1)};
        // A vector this short, under 0.01 long, gives no dependable direction when normalized.
        if (dir.SqrMagnitude() < 1e-4f) dir = {1, 0, 0};
        dir = dir.Normalized();
        // Distances around where the shortcuts stop deciding, and all the way through.
        const float reach = 4.0f * (i % 5 == 0 ? 0.3f : 1.0f);
        const Vector3 pa = origin + Vector3{next(-1, 1), next(-1, 1), next(-1, 1)};
        // Every fifth case keeps the centres within 1.2 of each other, the rest within 4, so deep
        // overlaps come up as well as clear misses.
        const Vector3 pb = pa + dir * next(0, reach);
        const Quaternion ra = Quaternion::Euler(next(0, 360), next(0, 360), next(0, 360));
        const Quaternion rb = Quaternion::Euler(next(0, 360), next(0, 360), next(0, 360));
        // This is the yardstick, asked in one order only. No band around touching is skipped here:
        // the shortcut must give the same answer even where rounding decides, in both orders.
        const bool exact = ShapeOverlap::TestExact(a, pa, ra, b, pb, rb);
        ASSERT_EQ(ShapeOverlap::Test(a, pa, ra, b, pb, rb), exact) << "case " << i;
        ASSERT_EQ(ShapeOverlap::Test(b, pb, rb, a, pa, ra), exact) << "case " << i << " (swapped)";
    }
}
