// Vector and curve formulas on known values, degenerate inputs included, and the quadratic curve
// sampler.
#include "game/foundation/BezierCurveGenerator.h"
#include "game/foundation/MathHelpers.h"
#include "support/Matchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using CommonUI::BezierCurveGenerator;
using CommonUI::MathHelpers;
using engine::Vector2;
using engine::Vector3;

namespace {

// The default tolerance is about two and a half float steps at 32, the largest coordinate expected
// below. The fifty-point sampler passes a wider one, because rounding builds up in its t.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_THAT(actual, testing_support::Vector3Near(expected, tolerance));
}

TEST(MathHelpers, OrthogonalPointProjectsOnTheLine) {
    struct Case {
        const char* name;
        Vector3 from, target, point, expected;
    };
    // The foot of the perpendicular lies on the endless line, not on the segment: (-2, 5, 0) lands
    // at x = -2, before the start, and (2, 0, 7) at z = 7, past the target's z = 3. With start
    // equal to target there is no direction to project on, and the start itself is expected rather
    // than NaN.
    const Case cases[] = {
        {"above the line", {0, 0, 0}, {10, 0, 0}, {3, 4, 0}, {3, 0, 0}},
        {"behind the start", {0, 0, 0}, {10, 0, 0}, {-2, 5, 0}, {-2, 0, 0}},
        {"beyond the target", {1, 1, 1}, {1, 1, 3}, {2, 0, 7}, {1, 1, 7}},
        {"on the line", {0, 0, 0}, {0, 2, 0}, {0, 5, 0}, {0, 5, 0}},
        {"point at the start", {1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {1, 2, 3}},
        {"start equals target", {1, 2, 3}, {1, 2, 3}, {7, 7, 7}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(MathHelpers::OrthogonalPoint(c.from, c.target, c.point), c.expected);
    }
}

TEST(MathHelpers, VectorLengths) {
    struct Case {
        const char* name;
        Vector3 vector;
        float size;
        Vector3 added, set;
    };
    // AddVectorLength changes the length by size, SetVectorLength replaces it. (3, 4, 0) has
    // length 5, so adding 5 gives 10 along (0.6, 0.8, 0), which is (6, 8, 0). A length of 2 with
    // -3 added is -1, so the vector turns round. A length of 0.00001 counts as no direction and
    // gives zero from both; at 0.00002 the direction is used again.
    const Case cases[] = {
        {"3-4-5", {3, 4, 0}, 5, {6, 8, 0}, {3, 4, 0}},
        {"shorten through zero", {0, 0, 2}, -3, {0, 0, -1}, {0, 0, -3}},
        {"zero vector", {0, 0, 0}, 4, {0, 0, 0}, {0, 0, 0}},
        {"at the unit threshold", {0.00001f, 0, 0}, 4, {0, 0, 0}, {0, 0, 0}},
        {"just above it", {0.00002f, 0, 0}, 4, {4.00002f, 0, 0}, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(MathHelpers::AddVectorLength(c.vector, c.size), c.added);
        ExpectNear(MathHelpers::SetVectorLength(c.vector, c.size), c.set);
    }
}

TEST(MathHelpers, LinePlaneIntersectionOnAnUnboundedLine) {
    struct Case {
        const char* name;
        Vector3 p1, p2, normal, origin, expected;
    };
    // The parameter along p1 to p2 may be negative or above 1. In the oblique case the plane x = 5
    // is met at t = 5 / 2, giving (5, 5, 5). With the normal (0, 10, 0) the factor 10 stands in
    // both products, t = -30 / -20 = 1.5, and the point is (3, 1, 0), so callers need not
    // normalise.
    const Case cases[] = {
        {"between the points", {0, 2, 0}, {0, -2, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}},
        {"beyond the second point", {0, 10, 0}, {0, 5, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}},
        {"behind the first point", {1, 1, 1}, {1, 1, 2}, {0, 0, 1}, {0, 0, -3}, {1, 1, -3}},
        {"oblique", {0, 0, 0}, {2, 2, 2}, {1, 0, 0}, {5, 9, 9}, {5, 5, 5}},
        {"unnormalised normal", {0, 4, 0}, {2, 2, 0}, {0, 10, 0}, {0, 1, 0}, {3, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(MathHelpers::LinePlaneIntersection(c.p1, c.p2, c.normal, c.origin), c.expected);
    }
}

TEST(MathHelpers, LineParallelToThePlaneGivesNonFiniteCoordinates) {
    struct Case {
        const char* name;
        Vector3 p1, p2;
    };
    // The plane y = 0; both lines run along x.
    for (const Case& c :
         {Case{"above the plane", {0, 1, 0}, {1, 1, 0}}, Case{"inside the plane", {0, 0, 0}, {1, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        // For a point p1 + t (p2 - p1) the divisor of t is zero here: t is infinite above the
        // plane and 0 / 0 inside it. Infinity times the zero y and z of the direction is NaN, so
        // those coordinates are lost as well as x.
        Vector3 r = MathHelpers::LinePlaneIntersection(c.p1, c.p2, {0, 1, 0}, {0, 0, 0});
        // All three are held to this, so a caller may test any one coordinate to learn that there
        // was no single intersection.
        EXPECT_FALSE(std::isfinite(r.x));
        EXPECT_FALSE(std::isfinite(r.y));
        EXPECT_FALSE(std::isfinite(r.z));
    }
}

TEST(MathHelpers, LerpIsUnclampedAndUsesTheWeightedSum) {
    EXPECT_FLOAT_EQ(MathHelpers::Lerp(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_FLOAT_EQ(MathHelpers::Lerp(2.0f, 4.0f, -1.0f), 0.0f);
    // (1 - t) a + t b rounds differently from a + (b - a) t (8.60000038 there).
    EXPECT_EQ(MathHelpers::Lerp(3.0f, 11.0f, 0.7f), 8.59999943f);
    Vector2 v2 = MathHelpers::Lerp(Vector2(0, 2), Vector2(4, 6), 0.25f);
    EXPECT_FLOAT_EQ(v2.x, 1.0f);
    EXPECT_FLOAT_EQ(v2.y, 3.0f);
    // Compared exactly on purpose: the two ways of computing end one float step apart here, and
    // EXPECT_FLOAT_EQ, which allows four steps, would accept either.
    EXPECT_EQ(MathHelpers::Lerp(Vector2(3, 3), Vector2(11, 11), 0.7f).x, 8.59999943f);
    // At t = 2 the weights are -1 and 2, so x is -1 + 6 = 5, y is -1 + 10 = 9 and z is -1 - 2 =
    // -3.
    ExpectNear(MathHelpers::Lerp(Vector3(1, 1, 1), Vector3(3, 5, -1), 2.0f), {5, 9, -3});
    EXPECT_EQ(MathHelpers::Lerp(Vector3(3, 0, 0), Vector3(11, 0, 0), 0.7f).x, 8.59999943f);
}

TEST(MathHelpers, Powers) {
    EXPECT_FLOAT_EQ(MathHelpers::Pow2(-3.0f), 9.0f);
    // An odd power keeps the sign of its base, unlike the square above.
    EXPECT_FLOAT_EQ(MathHelpers::Pow3(-2.0f), -8.0f);
    EXPECT_FLOAT_EQ(MathHelpers::Pow3(0.5f), 0.125f);
}

TEST(MathHelpers, CurvesMeetTheirEndsAndMidpoints) {
    const Vector3 p0(0, 0, 0), p1(4, 8, 0), p2(8, 0, 4), p3(12, 4, -4);
    ExpectNear(MathHelpers::QuadraticCurve(p0, p1, p2, 0.0f), p0);
    ExpectNear(MathHelpers::QuadraticCurve(p0, p1, p2, 1.0f), p2);
    // The weights (1 - t)^2, 2 (1 - t) t and t^2 are 0.25, 0.5 and 0.25 at the middle, which gives
    // (4, 4, 1): the curve is drawn towards p1 without passing through it.
    ExpectNear(MathHelpers::QuadraticCurve(p0, p1, p2, 0.5f), 0.25f * p0 + 0.5f * p1 + 0.25f * p2);
    // At t = 2 the weights are 1, -4 and 4, so x is -16 + 32 = 16, y is -32 and z is 16.
    ExpectNear(MathHelpers::QuadraticCurve(p0, p1, p2, 2.0f), {16, -32, 16}); // t is not clamped
    ExpectNear(MathHelpers::CubicCurve(p0, p1, p2, p3, 0.0f), p0);
    ExpectNear(MathHelpers::CubicCurve(p0, p1, p2, p3, 1.0f), p3);
    // The cubic weights at the middle are 1, 3, 3 and 1 over 8, here (6, 3.5, 1).
    ExpectNear(MathHelpers::CubicCurve(p0, p1, p2, p3, 0.5f), (p0 + 3.0f * p1 + 3.0f * p2 + p3) / 8.0f);
}

TEST(MathHelpers, IsStraightLine) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        // The largest offset allowed, itself included. Three points are held against x = 0, 3 and
        // 6, so 0, 4.5, 9 is off by up to 3: an epsilon of 2 rejects the list and 3 accepts it.
        int epsilon;
        bool expected;
    };
    // The segment from (0, 0) to (9, 0); with n points the i-th is held against (9 i / n, 0).
    const Case cases[] = {
        {"a single point at the start", {{0, 0}}, 0, true},
        {"first point off the start", {{0.001f, 0}, {4.5f, 0}}, 5, false},
        {"first point within the equality margin", {{0.000001f, 0}}, 1, true},
        {"same, held to a zero epsilon", {{0.000001f, 0}}, 0, false},
        {"on the fractions i / n", {{0, 0}, {3, 0}, {6, 0}}, 0, true},
        {"ends at the end point, beyond the last fraction", {{0, 0}, {4.5f, 0}, {9, 0}}, 2, false},
        {"same, within a wider epsilon", {{0, 0}, {4.5f, 0}, {9, 0}}, 3, true},
        {"a point off the line", {{0, 0}, {3, 2}, {6, 0}}, 1, false},
        {"off by exactly epsilon", {{0, 0}, {3, 1}, {6, 0}}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first point has to pass twice: it must nearly equal the start whatever the epsilon,
        // so 0.001 off fails even with 5, and it must also keep within epsilon, so 0.000001 off
        // fails with 0.
        EXPECT_EQ(MathHelpers::IsStraightLine({0, 0}, {9, 0}, c.points, c.epsilon), c.expected);
    }
    // An empty list has no first point to compare, and callers get an exception rather than false.
    EXPECT_THROW(MathHelpers::IsStraightLine({0, 0}, {9, 0}, {}, 1), std::out_of_range);
}

TEST(MathHelpers, IsLineStraight) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        bool expected;
    };
    // The first two points set the direction (dx, dy), and a later point passes when dx (y - y1)
    // equals dy (x - x1). For the bend these are 1.5 and 1. Nothing is divided, so a vertical line
    // with dx = 0 needs no case of its own.
    const Case cases[] = {
        {"two points", {{1, 2}, {5, -7}}, true},
        {"diagonal", {{0, 0}, {1, 1}, {2, 2}, {-5, -5}}, true},
        {"a bend", {{0, 0}, {1, 1}, {2, 2.5f}}, false},
        {"vertical", {{2, 0}, {2, 1}, {2, -9}}, true},
        // Exact float comparison: 3 (0.1 - 1) and 1 (0.3 - 3) round apart.
        {"collinear on paper, not in floats", {{0, 0}, {3, 1}, {0.3f, 0.1f}}, false},
        // The first two points equal make every product zero.
        {"first two points equal", {{1, 1}, {1, 1}, {7, -3}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MathHelpers::IsLineStraight(c.points), c.expected);
    }
    // One point gives no direction, so it throws just as an empty list does; two points are the
    // smallest valid input.
    EXPECT_THROW(MathHelpers::IsLineStraight({{1, 1}}), std::out_of_range);
    EXPECT_THROW(MathHelpers::IsLineStraight({}), std::out_of_range);
}

TEST(BezierCurveGenerator, SamplesTheQuadraticCurveFromStartToEnd) {
    // With these control points x is exactly 10 t, so evenly spaced t gives evenly rising x, and
    // the middle sample has y = 2 * 0.25 * 10 = 5.
    const Vector3 p0(0, 0, 0), p1(5, 10, 0), p2(10, 0, 0);
    // A count of zero or less asks for nothing and gets an empty list, not an exception.
    EXPECT_TRUE(BezierCurveGenerator::GenerateQuadraticBezierCurve(p0, p1, p2, 0).empty());
    EXPECT_TRUE(BezierCurveGenerator::GenerateQuadraticBezierCurve(p0, p1, p2, -3).empty());
    // A single sample leaves no interval to divide by, since count - 1 is zero; the start point
    // must still come out finite.
    auto one = BezierCurveGenerator::GenerateQuadraticBezierCurve(p0, p1, p2, 1);
    ASSERT_EQ(one.size(), 1u);
    ExpectNear(one[0], p0);
    auto three = BezierCurveGenerator::GenerateQuadraticBezierCurve(p0, p1, p2, 3);
    ASSERT_EQ(three.size(), 3u);
    ExpectNear(three[0], p0);
    ExpectNear(three[1], {5, 5, 0});
    ExpectNear(three[2], p2);
    auto many = BezierCurveGenerator::GenerateQuadraticBezierCurve(p0, p1, p2, 50);
    ASSERT_EQ(many.size(), 50u);
    ExpectNear(many.back(), p2, 1e-4f); // t reached by repeated addition
    // Neighbours lie about 10 / 49 = 0.2 apart in x, far more than the rounding, so a strict
    // comparison catches repeated or misordered samples.
    for (size_t i = 1; i < many.size(); ++i)
        EXPECT_GT(many[i].x, many[i - 1].x);
}

} // namespace
