// Float semantics game code depends on: vector equality, Euler read-back, look rotations, slerp,
// move-towards, the random ranges.
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using namespace engine;

// Checks the results of the vector, quaternion, matrix, scalar and random functions on small
// inputs with known answers. Rotations are judged either by reading Euler degrees back or by
// turning a direction vector, with a tolerance. Vector results compared with == already carry a
// small tolerance of their own, which the first test pins down. The random generator is shared
// state, so the last test seeds it before drawing.
TEST(Math, VectorEqualityUsesSquaredDistanceBelow1e10) {
    // The gap of about 9e-6 squares to 8.1e-11, under 1e-10, so the two count as equal; the 2e-5
    // on the next line squares to 4e-10 and does not.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000009f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.00002f));
    EXPECT_TRUE(Vector2(0, 0) != Vector2(0, 1e-4f));
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // -40 comes back as -40 + 360 = 320, and a full turn of 360 comes back as 0.
    const Case cases[] = {
        {{0, -40, 0}, {0, 320, 0}}, {{0, 40, 0}, {0, 40, 0}},   {{-10, 0, 0}, {350, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}}, {{0, 360, 0}, {0, 0, 0}}, {{0, 0, -90}, {0, 0, 270}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            // These two bounds are exact on purpose: a rounding error such as -1e-6 would pass the
            // tolerance below when 0 is expected, yet it is outside the range.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            EXPECT_NEAR(e[i], c.out[i], 1e-3f) << "in " << c.in.x << "," << c.in.y << "," << c.in.z << " axis " << i;
        }
    }
}

TEST(Math, YawTurnsForwardTowardsRight) {
    Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::forward();
    EXPECT_TRUE(f == Vector3::right()) << f.x << " " << f.y << " " << f.z;
    Vector3 pitchDown = Quaternion::Euler(90, 0, 0) * Vector3::forward();
    EXPECT_NEAR(pitchDown.y, -1.0f, 1e-5f) << "positive pitch looks down";
}

TEST(Math, LookRotationAndFromTo) {
    Quaternion q = Quaternion::LookRotation(Vector3(1, 0, 1));
    EXPECT_NEAR(q.EulerAngles().y, 45.0f, 1e-3f);
    Vector3 back = Quaternion::LookRotation(Vector3::back()) * Vector3::forward();
    EXPECT_TRUE(back == Vector3::back());
    Quaternion ft = Quaternion::FromToRotation(Vector3::up(), Vector3::right());
    EXPECT_TRUE(ft * Vector3::up() == Vector3::right());
}

TEST(Math, SlerpMoveTowardsAndAngles) {
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).EulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::RotateTowards(a, b, 30.0f).EulerAngles().y, 30.0f, 1e-3f);
    EXPECT_TRUE(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3) == Vector3(3, 0, 0));
    // The step of 3 is longer than the distance of 1, so the result stops on the target instead of
    // passing it.
    EXPECT_TRUE(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3) == Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(5, 0, 2), 3);
    // The short way round crosses zero: 10 - 350 = -340, and adding 360 gives 20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    // Length and direction are interpolated apart: lengths 1 and 3 give 2, at half of the 90
    // degrees. A plain linear mix would be about 1.58 long and 72 degrees from forward.
    Vector3 s = Vector3::Slerp(Vector3::forward(), Vector3::right() * 3, 0.5f);
    EXPECT_NEAR(s.Magnitude(), 2.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(s, Vector3::forward()), 45.0f, 1e-3f);
}

TEST(Math, MatrixInverseRoundTrips) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    Vector3 p{4, -5, 6};
    Vector3 back = m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p));
    EXPECT_TRUE(Vector3::Distance(back, p) < 1e-4f);
}

TEST(Math, RandomRangesAndSeeding) {
    Random::InitState(42);
    // Taken straight after seeding, so that the same call after the reseed below must repeat it,
    // whatever was drawn in between.
    int first = Random::Range(0, 1000);
    bool sawMax = false;
    for (int i = 0; i < 10000; ++i) {
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        // 6 is the largest value the integer range may give, as its upper bound is excluded; the
        // float range may reach its upper bound.
        sawMax |= v == 6;
    }
    EXPECT_TRUE(sawMax);
    // An empty integer range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000), first);
}
