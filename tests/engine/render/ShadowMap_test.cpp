// Where the sun's shadow map looks: it holds the camera's view slice, it moves in whole texels so
// shadow edges do not crawl as the camera moves, and it knows which objects may throw a shadow in.
#include "engine/render/ShadowMap.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// The bits of the corner index pick its place: bit 0 the x side, bit 1 the y side, bit 2 near or
// far. With no offset, corner 0 is (-0.3, -0.5, 1) and corner 7 is (12, 20, 40).
std::array<Vector3, 8> Slice(Vector3 offset) {
    // A view slice like a follow camera's: near corners close together, far ones spread out.
    std::array<Vector3, 8> c;
    for (int i = 0; i < 8; ++i) {
        float d = (i & 4) ? 40.0f : 1.0f;
        c[static_cast<size_t>(i)] =
            offset + Vector3((i & 1 ? 1 : -1) * d * 0.3f, (i & 2 ? 1 : -1) * d * 0.5f, d);
    }
    return c;
}

// The direction the light travels, from the sun into the scene. Subtracting it from a point moves
// towards the sun, adding it moves down the shadow; the tests below depend on that sign.
const Vector3 kSun = Quaternion::Euler(50, -30, 0) * Vector3::forward();

// Turns the -1 to 1 range of x and y into texels, so 0 in a map of 1024 becomes texel 512. Depth
// passes through unscaled.
Vector3 MapCoordinate(const ShadowView& v, Vector3 world, int resolution) {
    Vector3 ndc = v.viewProjection.MultiplyPoint(world);
    return {(ndc.x * 0.5f + 0.5f) * resolution, (ndc.y * 0.5f + 0.5f) * resolution, ndc.z};
}

TEST(ShadowMapFit, HoldsTheWholeViewSlice) {
    auto corners = Slice({3, 2, -5});
    ShadowView v = ShadowMap::Fit(corners, kSun, 2048);
    for (const auto& c : corners) {
        Vector3 ndc = v.viewProjection.MultiplyPoint(c);
        EXPECT_GE(ndc.x, -1.0f);
        EXPECT_LE(ndc.x, 1.0f);
        EXPECT_GE(ndc.y, -1.0f);
        EXPECT_LE(ndc.y, 1.0f);
        // Depth has the same -1 to 1 range as the sides, so a corner cut off by the near or far
        // plane fails too.
        EXPECT_GE(ndc.z, -1.0f);
        EXPECT_LE(ndc.z, 1.0f);
    }
    EXPECT_GT(v.texelWorldSize, 0.0f);
    // Nearer the sun means smaller depth.
    Vector3 centre = corners[0] * 0.5f + corners[7] * 0.5f;
    EXPECT_LT(v.viewProjection.MultiplyPoint(centre - kSun * 5).z, v.viewProjection.MultiplyPoint(centre).z);
}

TEST(ShadowMapFit, MovesInWholeTexelsAsTheCameraMoves) {
    const int res = 1024;
    ShadowView a = ShadowMap::Fit(Slice({0, 0, 0}), kSun, res);
    // One fixed world point, seen through each view in turn. Its shift in texels is how far the
    // map itself moved.
    Vector3 ground{1.234f, 0.0f, 7.89f};
    Vector3 before = MapCoordinate(a, ground, res);
    // Each moved view is compared with the first one, not with the step before, so an error cannot
    // hide by being spread over the steps.
    for (float step : {0.013f, 0.21f, 1.7f}) {
        ShadowView b = ShadowMap::Fit(Slice({step, 0, step * 0.5f}), kSun, res);
        // Equal texel sizes come first: if the size changed with the camera, a whole-texel shift
        // at this one point would prove nothing about the others.
        EXPECT_FLOAT_EQ(b.texelWorldSize, a.texelWorldSize) << "same slice, same size";
        Vector3 after = MapCoordinate(b, ground, res);
        float fx = after.x - before.x, fy = after.y - before.y;
        // Only the fraction matters, with a little room for float rounding: a shift of 3.01 texels
        // passes, one of 3.5 is half a texel off and fails.
        EXPECT_NEAR(fx, std::round(fx), 0.02f) << "step " << step;
        EXPECT_NEAR(fy, std::round(fy), 0.02f) << "step " << step;
    }
}

TEST(ShadowMapFit, CastersBetweenTheSunAndTheViewCountOthersDoNot) {
    auto corners = Slice({0, 0, 0});
    ShadowView v = ShadowMap::Fit(corners, kSun, 2048);
    Vector3 inView{0, 0, 20};
    EXPECT_TRUE(v.MayCastInto(inView, 1));
    EXPECT_TRUE(v.MayCastInto(inView - kSun * 30, 1)) << "up towards the sun, out of the camera's sight";
    EXPECT_FALSE(v.MayCastInto(inView + kSun * 200, 1)) << "beyond the view, away from the sun";
    // At right angles to the light, so moving along it slides a sphere across the map instead of
    // towards or away from the sun.
    Vector3 side = Vector3::Cross(kSun, Vector3::up()).Normalized();
    EXPECT_FALSE(v.MayCastInto(inView + side * 300, 1)) << "far to the side";
}

// The map is drawn again only when the box or a caster moved, and after its pixels were lost.
TEST(ShadowContent, KeepsTheMapUntilSomethingMovesOrItsPixelsAreLost) {
    ShadowContent content;
    std::vector<float> still{1, 2, 3, 4};
    // Holds both compares and remembers: after a false answer the list just given is the one held,
    // which is why the same call then gives true.
    EXPECT_FALSE(content.Holds(still)) << "a new map is empty";
    EXPECT_TRUE(content.Holds(still));
    EXPECT_TRUE(content.Holds(still));

    std::vector<float> moved = still;
    // Near 3 this is about four float steps, so the value really changes. Added to 32 or more it
    // would be rounded away and the test would compare equal lists.
    moved[2] += 1e-6f;
    EXPECT_FALSE(content.Holds(moved)) << "the smallest move redraws";
    EXPECT_TRUE(content.Holds(moved));
    EXPECT_FALSE(content.Holds(still)) << "back where it was is a move too";

    std::vector<float> oneMore = still;
    // The extra value is zero and the rest is unchanged, so the length has to count in the
    // comparison.
    oneMore.push_back(0);
    EXPECT_FALSE(content.Holds(oneMore)) << "a caster came into the box";
    EXPECT_FALSE(content.Holds({})) << "the last caster left: the map is cleared";
    EXPECT_TRUE(content.Holds({}));

    // After this even an empty list is not held: having drawn nothing and having no drawing must
    // stay two different states.
    content.Forget();
    EXPECT_FALSE(content.Holds({})) << "a re-made map holds nothing yet";
}

// Which receivers may skip the shadow lookup: only those no caster in the map can darken.
TEST(ShadowReach, OnlyWhatLiesBehindACasterAlongTheLightMayBeShaded) {
    const int res = 512;
    ShadowView v = ShadowMap::Fit(Slice({0, 0, 0}), kSun, res);
    const Vector3 caster{0, 1, 20};
    const Vector3 side = Vector3::Cross(kSun, Vector3::up()).Normalized();
    // The filter's reach in world units, from the same 5 texels that are given to Reset.
    const float pad = 5 * v.texelWorldSize;

    ShadowReach reach;
    EXPECT_TRUE(reach.MayShade(caster, 1)) << "before any map, everything looks";
    // Reset comes before AddCaster, since it ties the reach to a view and drops the casters added
    // so far.
    reach.Reset(v, 5);
    EXPECT_FALSE(reach.MayShade(caster + kSun * 10, 1)) << "no casters: nothing is shaded";
    reach.AddCaster(caster, 0.5f);

    // The radii of caster and receiver add up. In the second case 0.5 + 2.6 = 3.1 spans the 3
    // units to the side; in the third the offset is 1.5 plus 9.5 texels and must still count.
    struct Case {
        const char* what;
        Vector3 centre;
        float radius;
        bool shaded;
    } cases[] = {
        {"right behind it", caster + kSun * 10, 1, true},
        {"behind it, a sphere reaching under it", caster + kSun * 10 + side * 3, 2.6f, true},
        {"behind it, just within the filter's reach", caster + kSun * 10 + side * (1.5f + pad * 1.9f), 1,
         true},
        {"behind it, well to the side", caster + kSun * 10 + side * 6, 1, false},
        {"between it and the sun", caster - kSun * 10, 1, false},
        {"overlapping it", caster + kSun * 0.5f, 0.5f, true},
        {"far off the map", caster + side * 500, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reach.MayShade(c.centre, c.radius), c.shaded) << c.what;

    reach.Reset(v, 5);
    EXPECT_FALSE(reach.MayShade(caster + kSun * 10, 1)) << "a reset forgets the casters";
    reach.AddCaster(caster + side * 500, 1);
    EXPECT_FALSE(reach.MayShade(caster + kSun * 10, 1)) << "a caster off the map darkens nothing";
}

TEST(ShadowMapResolution, ASoftwareRasteriserGetsAtMostTheSmallMap) {
    // The asked size is first brought into 256 to 4096, so 100 becomes 256 and 9000 becomes 4096.
    // The software limit only lowers the result: 256 stays 256.
    struct Case {
        int asked;
        bool software;
        int expected;
    } cases[] = {
        {1024, false, 1024},
        {1024, true, ShadowMap::SoftwareResolution},
        {256, true, 256},
        {100, false, 256},
        {100, true, 256},
        {9000, false, 4096},
        {9000, true, ShadowMap::SoftwareResolution},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShadowMap::ResolutionFor(c.asked, c.software), c.expected)
            << c.asked << (c.software ? " software" : " GPU");
}

} // namespace
