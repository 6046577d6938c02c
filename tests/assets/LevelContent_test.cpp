// The stadium core scenes and the level props, loaded from the real assets headless: they build
// without a single complaint, hold only the environment, and their volumes sit where the game's
// detectors expect them (ground under the run, obstacles a sensor can feel, goal volumes in the mouth).
#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/director/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "support/EngineTest.h"
#include "support/Matchers.h"

#include <array>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Remembers which colliders entered its object's trigger.
class TriggerProbe : public Component {
public:
    std::vector<std::string> entered; // tags of what came in
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.sceneObject().tag()); }
};

/// World box around everything a renderer draws (its shape and its parts).
Bounds MeshBounds(const MeshRenderer& r) {
    Bounds b;
    bool first = true;
    // Takes a shape's eight corners to world space one by one, because a rotated box needs all of
    // them to find its axis-aligned extent.
    auto add = [&](PrimitiveShape shape, const Matrix4x4& model) {
        Vector3 h = PrimitiveMesh::Get(shape).halfExtents;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i pick the signs: i = 5, binary 101, gives +x, -y, +z.
            Vector3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
            Vector3 p = model.MultiplyPoint3x4(corner);
            // The first corner starts the box as a single point, so a default Bounds adds nothing
            // of its own to the result.
            if (first) b = Bounds(p, Vector3::zero());
            b.Encapsulate(p);
            first = false;
        }
    };
    Matrix4x4 world = r.transform().localToWorldMatrix();
    add(r.shape, world);
    // Parts are placed relative to the renderer, hence the world matrix on the left of the part's
    // own.
    for (const auto& part : r.parts)
        add(part.shape, world * Matrix4x4::TRS(part.position, part.rotation, part.scale));
    return b;
}

// Joins the boxes of all renderers in the hierarchy; with no renderer at all the result is a
// default Bounds.
Bounds MeshBoundsBelow(const SceneObject& root) {
    Bounds b;
    bool first = true;
    for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        Bounds m = MeshBounds(*r);
        if (first)
            b = m;
        else {
            // For two axis-aligned boxes the low and high corners are enough to cover the whole of
            // the other.
            b.Encapsulate(m.min());
            b.Encapsulate(m.max());
        }
        first = false;
    }
    return b;
}

class Stadiums : public testing_support::EngineTest, public testing::WithParamInterface<const char*> {};

TEST_P(Stadiums, LoadCleanlyAsAnEnvironmentWithGroundUnderTheWholeRun) {
    const std::string name = GetParam();
    // First Scene is expected at index 0, so a stadium needs an index of at least 1 to pass.
    EXPECT_GT(SceneManager::BuildIndexOf(name), SceneManager::BuildIndexOf("First Scene"));
    EXPECT_EQ(SceneManager::BuildIndexOf("First Scene"), 0);
    ASSERT_TRUE(SceneManager::LoadFirstScene(name));
    // A few frames run before the logs are counted, so complaints from the first updates are
    // caught as well as those from loading.
    RunFrames(5);
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    EXPECT_EQ(rec.CountLogs(LogLevel::Warning), 0);

    // Merged under a level, the core scene brings no match objects of its own.
    EXPECT_TRUE(FindObjectsOfType<Camera>(true).empty());
    EXPECT_TRUE(FindObjectsOfType<VirtualCamera>(true).empty());
    EXPECT_TRUE(FindObjectsOfType<Canvas>(true).empty());
    EXPECT_EQ(FindObjectsOfType<Light>().size(), 1u);
    ASSERT_EQ(FindObjectsOfType<RenderSettings>().size(), 1u);
    EXPECT_TRUE(RenderSettings::Active().fog);
    EXPECT_LT(World::Get().ObjectCount(), 300u) << "the stands are drawn as parts, not as objects";

    // The mask keeps the rays to the ground layer, so a prop above the grass cannot stand in for
    // it.
    const int ground = Layers::GetMask({"Ground"});
    // Fifteen rays cover both edges and the middle of the run, from 8 m behind its start to 8 m
    // past z = 110. Each starts at y = 10 and is 20 long, so it would still find ground that had
    // sunk below zero and report the wrong height.
    for (float z : {-8.0f, 0.0f, 55.0f, 110.0f, 118.0f})
        for (float x : {-7.0f, 0.0f, 7.0f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 10, z}, Vector3::down(), hit, 20, ground)) << x << ", " << z;
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
            EXPECT_EQ(hit.sceneObject()->tag(), "Ground");
        }
    // Nothing solid stands in the play area above the grass.
    for (float z : {0.0f, 55.0f, 109.0f})
        EXPECT_FALSE(Physics::Raycast({-7, 0.5f, z}, Vector3::right(), 14)) << z;
}

INSTANTIATE_TEST_SUITE_P(Core, Stadiums,
                         testing::Values("Stadium Day", "Stadium Dusk", "Stadium Night", "Stadium Italy",
                                         "Stadium Sweden", "Stadium Japan", "Stadium Germany",
                                         "Stadium Argentina"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             // GoogleTest does not accept spaces in these names, so only what
                             // follows the first one is kept: "Stadium Day" becomes "Day".
                             std::string s = i.param;
                             return s.substr(s.find(' ') + 1);
                         });

class Props : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each test gets its own empty scene, so the prop under test is placed by the test itself.
        SceneManager::CreateScene("Props");
    }
    /// One live copy of a template at `position`; no errors on the way.
    SceneObject* Place(const std::string& name, Vector3 position = Vector3::zero()) {
        std::string error;
        auto t = Assets::Load<Template>("templates/" + name + ".template.json", &error);
        // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot stand in
        // a function that returns one. The null result passes the failure on, and callers assert
        // on it.
        EXPECT_TRUE(t) << error;
        if (!t) return nullptr;
        SceneObject* o = Instantiate(*t, position, Quaternion::identity());
        EXPECT_NE(o, nullptr);
        EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0) << name;
        return o;
    }
    /// A footballer's sensor: a kinematic body with a trigger sphere.
    static TriggerProbe* Sensor(Vector3 position, float radius = 0.2f) {
        auto* o = SceneObject::Create("Sensor");
        o->transform().SetPosition(position);
        o->AddComponent<SphereCollider>()->radius = radius;
        o->GetComponent<SphereCollider>()->isTrigger = true;
        // Kinematic, so the sensor stays where it was put and an overlap depends on its position
        // and radius alone.
        o->AddComponent<Rigidbody>()->isKinematic = true;
        return o->AddComponent<TriggerProbe>();
    }
    // A frame as long as the fixed step makes n frames run n physics steps, whatever the default
    // frame length is.
    void Steps(int n) { RunFrames(n, Time::fixedDeltaTime()); }
};

struct ObstacleCase {
    const char* name;
    Vector3 size; // the mesh's outer size
};

// GoogleTest finds this by argument-dependent lookup and prints the prop's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const ObstacleCase& c, std::ostream* os) {
    *os << c.name;
}

class Obstacles : public Props, public testing::WithParamInterface<ObstacleCase> {};

TEST_P(Obstacles, ASolidBoxTheSizeOfTheMeshThatSensorsFeel) {
    const ObstacleCase c = GetParam();
    // Placed away from the origin, so a collider or mesh that ignored the object's position would
    // show up in the comparisons below.
    SceneObject* o = Place(c.name, {1, 0, 5});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag(), "Obstacle");
    EXPECT_EQ(o->layer(), Layers::NameToLayer("Obstacle"));
    auto* box = o->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger) << "the ball bounces off obstacles";
    // One collider in the whole hierarchy means a sensor gets a single entry per obstacle, which
    // the exact list below relies on.
    EXPECT_EQ(o->GetComponentsInChildren<Collider>().size(), 1u);

    Bounds mesh = MeshBoundsBelow(*o);
    // Comparing both corners checks size and position together; each may be off by 2 cm.
    EXPECT_THAT(box->bounds().min(), testing_support::Vector3Near(mesh.min(), 0.02f))
        << "collider low corner";
    EXPECT_THAT(box->bounds().max(), testing_support::Vector3Near(mesh.max(), 0.02f))
        << "collider high corner";
    EXPECT_THAT(mesh.size(), testing_support::Vector3Near(c.size, 0.02f)) << "mesh size";
    EXPECT_NEAR(mesh.min().y, 0.0f, 0.01f) << "stands on the ground at its origin";

    // Distances run from the front face. For the cone, 0.44 deep, that face is at z = 4.78: the
    // near sensor, centred at 4.68 with radius 0.2, reaches 4.88 and overlaps by 0.1, while the
    // far one, at 4.18, ends at 4.38 and stays 0.4 short.
    TriggerProbe* near = Sensor({1, 0.3f, 5 - mesh.extents.z - 0.1f});
    TriggerProbe* far = Sensor({1, 0.3f, 5 - mesh.extents.z - 0.6f});
    Steps(2);
    EXPECT_EQ(near->entered, std::vector<std::string>{"Obstacle"});
    EXPECT_TRUE(far->entered.empty());
}

INSTANTIATE_TEST_SUITE_P(Level, Obstacles,
                         testing::Values(ObstacleCase{"Cone", {0.44f, 0.555f, 0.44f}},
                                         ObstacleCase{"Wall", {2.46f, 0.86f, 0.4f}},
                                         ObstacleCase{"Training Dummy", {0.6f, 1.82f, 0.45f}}),
                         [](const testing::TestParamInfo<ObstacleCase>& i) {
                             std::string s = i.param.name;
                             // Cuts at the first space, so "Training Dummy" becomes "Training"; a
                             // name without a space is kept whole, as find then returns npos.
                             return s.substr(0, s.find(' '));
                         });

// One trigger volume that spans the pitch, with the depth it must have and whether something is
// drawn for it.
struct SliceCase {
    const char* name;
    float depth;   // along the run
    bool onGround; // a marking on the grass
};

void PrintTo(const SliceCase& c, std::ostream* os) {
    *os << c.name;
}

class PitchSlices : public Props, public testing::WithParamInterface<SliceCase> {};

TEST_P(PitchSlices, ATriggerAcrossThePlayAreaCentredOnTheObjectsZ) {
    const SliceCase c = GetParam();
    SceneObject* o = Place(c.name, {0, 0, 80});
    ASSERT_NE(o, nullptr);
    auto colliders = o->GetComponentsInChildren<Collider>();
    ASSERT_EQ(colliders.size(), 1u);
    // Addresses are compared: the collider has to belong to the placed root itself, not to a
    // child.
    EXPECT_EQ(&colliders[0]->sceneObject(), o) << "the detector goes on the root";
    EXPECT_TRUE(colliders[0]->isTrigger);
    Bounds b = colliders[0]->bounds();
    // The play area runs from x = -7 to 7, and the volume may be wider but not narrower.
    EXPECT_LE(b.min().x, -7.0f);
    EXPECT_GE(b.max().x, 7.0f);
    EXPECT_LE(b.min().y, 0.0f);
    EXPECT_GE(b.max().y, 2.5f) << "a carrier or a lifted ball passes through it";
    EXPECT_NEAR(b.center.z, 80.0f, 1e-4f);
    // Depth and centre are held to a tenth of a millimetre, since together they fix where along
    // the run the trigger begins and ends.
    EXPECT_NEAR(b.size().z, c.depth, 1e-4f);
    // Works both ways: a marking must have something to draw, and an invisible slice must have no
    // renderer.
    EXPECT_EQ(!o->GetComponentsInChildren<MeshRenderer>().empty(), c.onGround);

    // Well off the centre line, so a trigger that covered only the middle would be missed. The
    // count of one also rules out a second entry for the same slice.
    TriggerProbe* ball = Sensor({-5, 1, 80});
    Steps(2);
    EXPECT_EQ(ball->entered.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Level, PitchSlices,
                         testing::Values(SliceCase{"Shooting Point", 0.3f, false},
                                         SliceCase{"Final Shoot Area", 8.0f, true},
                                         SliceCase{"Forward Cap", 0.4f, false}),
                         [](const testing::TestParamInfo<SliceCase>& i) {
                             std::string s = i.param.name;
                             // Underscores are allowed in the generated names, so the words stay
                             // readable: "Final Shoot Area" becomes "Final_Shoot_Area".
                             for (auto& ch : s)
                                 if (ch == ' ') ch = '_';
                             return s;
                         });

TEST_F(Props, TheRingsHoopAndTriggerShareAnObjectAndLetTheBallThrough) {
    SceneObject* ring = Place("Ring", {0, 2, 30});
    ASSERT_NE(ring, nullptr);
    Transform* hoop = ring->transform().Find("Hoop");
    ASSERT_NE(hoop, nullptr);
    auto* renderer = hoop->sceneObject().GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->shape, PrimitiveShape::Ring);
    // This loop would also pass with no collider at all; the single entry recorded at the end of
    // the test shows that there is one to feel.
    for (const Collider* c : ring->GetComponentsInChildren<Collider>()) {
        EXPECT_TRUE(c->isTrigger);
        EXPECT_EQ(&c->sceneObject(), &hoop->sceneObject());
    }
    // Upright across the run: the opening is in x and y, thin along z.
    Bounds mesh = MeshBounds(*renderer);
    EXPECT_GT(mesh.size().x, 2.0f);
    EXPECT_GT(mesh.size().y, 2.0f);
    EXPECT_LT(mesh.size().z, 0.4f);
    // The ray runs from z = 25 to 35 through the centre of the ring at 30. Triggers are ignored,
    // as the hoop's own would otherwise count as a hit.
    EXPECT_FALSE(Physics::Raycast({0, 2, 25}, Vector3::forward(), 10, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore))
        << "nothing solid in the opening";
    TriggerProbe* ball = Sensor({0, 2, 30}, 0.11f);
    Steps(2);
    EXPECT_EQ(ball->entered.size(), 1u);
}

TEST_F(Props, TheGoalFramesCornersVolumesAndCameraFitItsMouth) {
    SceneObject* goal = Place("Goal Frame", {0, 0, 110});
    ASSERT_NE(goal, nullptr);
    // A missing corner is reported by name and read as zero, so the other corners are still looked
    // up in the same run.
    auto point = [&](const char* n) {
        Transform* t = goal->transform().Find(n);
        EXPECT_NE(t, nullptr) << n;
        return t ? t->position() : Vector3::zero();
    };
    Vector3 bl = point("Point Bottom Left"), br = point("Point Bottom Right");
    Vector3 tl = point("Point Top Left"), tr = point("Point Top Right");
    EXPECT_GT(tl.x - tr.x, 5.0f) << "the keeper's left is +x, so the width comes out positive";
    EXPECT_FLOAT_EQ(bl.x, tl.x);
    EXPECT_FLOAT_EQ(br.x, tr.x);
    EXPECT_FLOAT_EQ(bl.y, 0.0f);
    EXPECT_GT(tl.y, 2.0f);
    for (Vector3 p : {bl, br, tl, tr})
        EXPECT_FLOAT_EQ(p.z, 110.0f) << "the corners sit on the goal line";

    Transform* volume = goal->transform().Find("Goal Volume");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->sceneObject().tag(), "Goal");
    EXPECT_EQ(volume->sceneObject().layer(), Layers::NameToLayer("Goal"));
    auto* vbox = volume->sceneObject().GetComponent<BoxCollider>();
    ASSERT_NE(vbox, nullptr);
    EXPECT_TRUE(vbox->isTrigger);
    Bounds v = vbox->bounds();
    // The right corners have the smaller x, so the low corner of the volume is the bottom right
    // point on the goal line.
    EXPECT_THAT(v.min(), testing_support::Vector3Near(Vector3{br.x, 0, 110}, 1e-3f))
        << "goal volume low corner";
    EXPECT_NEAR(v.max().x, bl.x, 1e-3f);
    EXPECT_NEAR(v.max().y, tl.y, 1e-3f);
    EXPECT_GT(v.max().z, 111.0f) << "it reaches into the net";

    Transform* gate = goal->transform().Find("Gate Trigger");
    ASSERT_NE(gate, nullptr);
    auto* gbox = gate->sceneObject().GetComponent<BoxCollider>();
    ASSERT_NE(gbox, nullptr);
    EXPECT_TRUE(gbox->isTrigger);
    // The gate slice has to fit strictly between z = 110 and 111, so standing on the line is not
    // yet inside it.
    EXPECT_GT(gbox->bounds().min().z, 110.0f) << "just inside the line";
    EXPECT_LT(gbox->bounds().max().z, 111.0f);

    // A shot at the middle of the mouth crosses the line and stops in the back of the net; one at a
    // post meets the post on the line.
    RaycastHit hit;
    // Triggers are ignored, or the ray would end in the gate slice instead of going on to the net.
    ASSERT_TRUE(Physics::Raycast({0, 1.2f, 100}, Vector3::forward(), hit, 20, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_GT(hit.point.z, v.max().z - 0.01f);
    // Aimed 0.06 outside the corner, at the middle of the post. The expected hit at z = 109.94 is
    // the front of a post that reaches 0.06 forward of the line.
    ASSERT_TRUE(Physics::Raycast({bl.x + 0.06f, 1.2f, 100}, Vector3::forward(), hit, 20,
                                 Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.point.z, 110.0f - 0.06f, 0.01f);

    Transform* cam = goal->transform().Find("Goal Camera");
    ASSERT_NE(cam, nullptr);
    // Halfway between two diagonal corners is the centre of the mouth.
    Vector3 mouth = (bl + tr) * 0.5f;
    Vector3 toMouth = (mouth - cam->position()).Normalized();
    // Both vectors have length one, so the dot product is the cosine of the angle between them;
    // 0.95 allows about 18 degrees.
    EXPECT_GT(Vector3::Dot(cam->forward(), toMouth), 0.95f) << "the goal camera looks at the mouth";
    EXPECT_FALSE(v.Contains(cam->position()));

    TriggerProbe* ball = Sensor({0, 1.2f, 110.5f}, 0.11f);
    Steps(2);
    EXPECT_EQ(ball->entered.size(), 2u) << "the gate slice and the goal volume";
}

TEST_F(Props, TheCoinTurnsOnItsOwnAndCarriesItsMeshBelowTheRoot) {
    SceneObject* coin = Place("Coin Placeholder", {0, 0, 12});
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetComponent<MeshRenderer>(), nullptr);
    auto* mesh = coin->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    auto* trigger = coin->GetComponent<SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // The mesh and the trigger sit on different objects, so their boxes are checked to meet: what
    // is seen must be where it is picked up.
    EXPECT_TRUE(MeshBounds(*mesh).Intersects(trigger->bounds()));
    ASSERT_NE(coin->GetComponent<Animator>(), nullptr);

    // Taken before the frames run, as the starting direction for the turn measured below.
    Vector3 facing = mesh->transform().up(); // the coin's face
    RunFrames(24);
    EXPECT_EQ(rec.CountLogs(LogLevel::Warning), 0);
    // A dot product under 0.9 means the face has turned by more than about 26 degrees.
    EXPECT_LT(Vector3::Dot(mesh->transform().up(), facing), 0.9f) << "a quarter second turns it";
    // The coin may bob while it turns, but its centre has to stay between 0.85 and 1.15 above the
    // ground.
    EXPECT_NEAR(mesh->transform().position().y, 1.0f, 0.15f);
}

} // namespace
