// Lines turn into camera-facing strips (or dots) whose width and colour run from the first point
// to the last.
#include "engine/render/LineRenderer.h"
#include "support/EngineTest.h"

#include <stdexcept>

using namespace engine;

namespace {

// Make gives the lines one set of widths and colours, and Build turns them into vertices without a
// renderer, so the expected numbers below come from these two helpers.
class Lines : public testing_support::EngineTest {
protected:
    // Width runs from 0.2 to 0.6 and colour from red to half-clear blue, so the two ends cannot be
    // mistaken for each other.
    LineRenderer* Make(std::vector<Vector3> points) {
        auto* l = SceneObject::Create("Line")->AddComponent<LineRenderer>();
        l->positions = std::move(points);
        l->startWidth = 0.2f;
        l->endWidth = 0.6f;
        l->startColor = {1, 0, 0, 1};
        l->endColor = {0, 0, 1, 0.5f};
        return l;
    }
    // Just the eye moves between tests; the camera's axes stay fixed. A strip that turns when the
    // eye moves therefore does so because of the eye's position.
    std::vector<BillboardVertex> Build(const LineRenderer& l, Vector3 eye = {0, 0, -10}) {
        std::vector<BillboardVertex> out;
        l.BuildBillboards(eye, Vector3::forward(), false, Vector3::right(), Vector3::up(), out);
        return out;
    }
};

TEST_F(Lines, AStripIsAsWideAsTheLineAtEachPointAndFacesTheCamera) {
    LineRenderer* l = Make({{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}});
    auto q = Build(*l);
    ASSERT_EQ(q.size(), 8u) << "two segments";
    // Seen from -z, a line along x widens along y.
    for (const auto& v : q)
        EXPECT_NEAR(v.position.z, 0.0f, 1e-5f);
    // A segment's four vertices go round its outline: 0 and 1 at its start, 2 and 3 at its end.
    EXPECT_NEAR(q[1].position.y - q[0].position.y, 0.2f, 1e-5f) << "start width";
    EXPECT_NEAR(std::abs(q[6].position.y - q[7].position.y), 0.6f, 1e-5f) << "end width";
    // The middle point is half way along: 0.2 + (0.6 - 0.2) * 0.5 = 0.4.
    EXPECT_NEAR(std::abs(q[2].position.y - q[3].position.y), 0.4f, 1e-5f) << "half way";
    // Segments share their corners: no cracks at the joint.
    EXPECT_EQ(q[2].position, q[5].position);
    // Because the corners go round, the end of one segment meets the start of the next crosswise:
    // 2 with 5 and 3 with 4.
    EXPECT_EQ(q[3].position, q[4].position);
    EXPECT_EQ(q[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(q[6].color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(q[0].round, 0.0f);
}

TEST_F(Lines, TheStripTurnsToFaceACameraAbove) {
    LineRenderer* l = Make({{-2, 0, 0}, {2, 0, 0}});
    auto q = Build(*l, {0, 10, 0});
    for (const auto& v : q)
        EXPECT_NEAR(v.position.y, 0.0f, 1e-5f) << "flat on the ground under a camera looking down";
    // The line's start is 0.2 wide, now along z; 0.19 leaves room for rounding.
    EXPECT_GT(std::abs(q[1].position.z - q[0].position.z), 0.19f);
}

TEST_F(Lines, LoopsCloseAndDotsMarkEachPoint) {
    LineRenderer* l = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // Four points make three segments of four vertices; closing the loop adds a fourth.
    EXPECT_EQ(Build(*l).size(), 3u * 4u);
    l->loop = true;
    auto closed = Build(*l);
    ASSERT_EQ(closed.size(), 4u * 4u);
    // A corner lies half the width from the line, so 0.6 / 2 = 0.3 from the first point.
    EXPECT_NEAR((closed.back().position - Vector3(0, 0, 0)).Magnitude(), 0.3f, 1e-4f)
        << "the closing segment ends back at the first point, at full end width";
    l->loop = false;
    l->style = LineStyle::Dots;
    auto dots = Build(*l);
    ASSERT_EQ(dots.size(), 4u * 4u);
    EXPECT_EQ(dots[0].round, 1.0f);
    // Vertices 0 and 2 are opposite corners, so their x differs by the dot's width. The fourth dot
    // starts at vertex 12.
    EXPECT_NEAR(dots[2].position.x - dots[0].position.x, 0.2f, 1e-5f) << "first dot: start width";
    EXPECT_NEAR(dots[14].position.x - dots[12].position.x, 0.6f, 1e-5f) << "last dot: end width";
}

TEST_F(Lines, LocalPointsMoveWithTheObject) {
    LineRenderer* l = Make({{0, 0, 0}, {1, 0, 0}});
    l->useWorldSpace = false;
    l->transform().SetPosition({0, 5, 0});
    auto q = Build(*l);
    // The corner sits half the start width, 0.1, off the line, which the tolerance of 0.11 allows
    // for.
    EXPECT_NEAR(q[0].position.y, 5.0f, 0.11f);
    l->useWorldSpace = true;
    EXPECT_NEAR(Build(*l)[0].position.y, 0.0f, 0.11f);
}

TEST_F(Lines, PointsOutsideTheListAreArgumentErrors) {
    LineRenderer* l = Make({{0, 0, 0}});
    // With one point in the list, index 1 is the first past the end.
    EXPECT_THROW(l->SetPosition(1, {}), std::out_of_range);
    EXPECT_THROW(l->GetPosition(-1), std::out_of_range);
    l->SetPositionCount(3);
    l->SetPosition(2, {4, 5, 6});
    EXPECT_EQ(l->GetPosition(2), Vector3(4, 5, 6));
    EXPECT_TRUE(Build(*l).size() > 0);
    l->SetPositionCount(0);
    EXPECT_TRUE(Build(*l).empty());
}

} // namespace
