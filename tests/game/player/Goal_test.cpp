// The goal's opening as the goalkeeper asks about it: strictly inside its corners, in the goal's own
// frame, and its width.
#include "engine/scene/SceneLoader.h"
#include "game/player/Goal.h"
#include "game/player/GoalTrigger.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Vantoro;

namespace {

// Each test gets one goal with four corner transforms as its children. The corners are given in
// the goal's local space and the goal is turned by 180 degrees, so a point test in the goal's
// frame and a width in world x give visibly different signs.
class GoalMouthTest : public testing_support::EngineTest {
protected:
    Goal* goal = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        // A goal at z 100 turned to face back down the pitch: its local +x is world -x.
        auto* o = SceneObject::Create("Goal");
        o->transform().SetPosition({0, 0, 100});
        o->transform().SetEulerAngles({0, 180, 0});
        goal = o->AddComponent<Goal>();
        auto corner = [&](const char* name, Vector3 local) {
            auto* c = SceneObject::Create(name);
            // Parent first, then set the local position, so the numbers are read in the goal's
            // frame. The bottom left corner at local x 3.5 ends up at world x -3.5.
            c->transform().SetParent(&o->transform(), false);
            c->transform().SetLocalPosition(local);
            return &c->transform();
        };
        GoalMouth mouth;
        mouth.SetCorners(corner("Bottom Left", {3.5f, 0, 0}), corner("Bottom Right", {-3.5f, 0, 0}),
                         corner("Top Left", {3.5f, 2.4f, 0}), corner("Top Right", {-3.5f, 2.4f, 0}));
        goal->SetGoalMouth(mouth);
    }
};

TEST_F(GoalMouthTest, InsideMeansStrictlyBetweenTheBottomRightAndTopLeftCorners) {
    struct Case {
        Vector3 local;
        bool inside;
    } cases[] = {
        {{0, 1.2f, 0}, true},      {{3.49f, 2.39f, 0.5f}, true}, // depth plays no part
        {{-3.5f, 1.2f, 0}, false},                               // on the bottom-right corner's x
        {{3.5f, 1.2f, 0}, false},  {{0, 0, 0}, false},           {{0, 2.4f, 0}, false},
        {{-3.6f, 1.2f, 0}, false}, {{0, 2.5f, 0}, false},
    };
    for (const auto& c : cases) {
        // The cases are written in local space, but the method takes a world position. Local
        // (3.49, 2.39, 0.5) becomes world (-3.49, 2.39, 99.5) and still has to count as inside.
        const Vector3 world = goal->transform().TransformPoint(c.local);
        EXPECT_EQ(goal->IsPositionWithinGoalMouth({0, 0, 0}, world), c.inside)
            << c.local.x << " " << c.local.y << " " << c.local.z;
    }
}

TEST_F(GoalMouthTest, WidthIsTheTopLeftMinusTheTopRightWorldX) {
    // Turned round, the left post is at world x -3.5 and the right one at +3.5.
    EXPECT_NEAR(goal->GoalWidth(), -7.0f, 1e-4f);
    // The width is signed and follows the goal's rotation. Unturned, the top left is at x 3.5 and
    // the top right at -3.5, so 3.5 - (-3.5) gives 7.
    goal->transform().SetEulerAngles({0, 0, 0});
    EXPECT_NEAR(goal->GoalWidth(), 7.0f, 1e-4f);
}

TEST_F(GoalMouthTest, MissingCornersAnswerNoAndTheSceneSetsTheFields) {
    // A default mouth has no corners set: the point test then answers false and the width is 0.
    goal->SetGoalMouth(GoalMouth{});
    EXPECT_FALSE(goal->IsPositionWithinGoalMouth({}, goal->transform().position()));
    EXPECT_EQ(goal->GoalWidth(), 0.0f);

    // The corner fields and the trigger field name child objects by id, and loading resolves each
    // ref against the children below.
    Template t;
    t.path = "goal.template.json";
    t.root() = nlohmann::json::parse(R"({ "object": { "id": 1, "name": "Goal",
        "components": [ { "type": "Vantoro::Goal",
            "_goalMouth": { "_pointBottomLeft": { "ref": 2 }, "_pointBottomRight": { "ref": 3 },
                            "_pointTopLeft": { "ref": 4 }, "_pointTopRight": { "ref": 5 } },
            "_goalTrigger": { "ref": 6 } } ],
        "children": [
            { "id": 2, "name": "BL", "transform": { "position": [3.5, 0, 0] } },
            { "id": 3, "name": "BR", "transform": { "position": [-3.5, 0, 0] } },
            { "id": 4, "name": "TL", "transform": { "position": [3.5, 2.4, 0] } },
            { "id": 5, "name": "TR", "transform": { "position": [-3.5, 2.4, 0] } },
            { "id": 6, "name": "Net", "components": [ { "type": "Vantoro::GoalTrigger" } ] } ] } })");
    SceneObject* built = Instantiate(t);
    ASSERT_TRUE(built);
    auto* scened = built->GetComponent<Goal>();
    // Ref 6 names the Net object, while the field ends up holding the GoalTrigger component on it.
    EXPECT_EQ(scened->GetGoalTrigger(),
              built->transform().Find("Net")->sceneObject().GetComponent<GoalTrigger>());
    // The root has no transform entry, so it stands unturned at the origin and local equals world:
    // the width is positive, and (0, 1, 0) lies strictly between the corners.
    EXPECT_NEAR(scened->GoalWidth(), 7.0f, 1e-4f);
    EXPECT_TRUE(scened->IsPositionWithinGoalMouth({}, {0, 1, 0}));
}

} // namespace
