// Physics components authored in scene files, and the physics demo scene played headless.
#include "PhysicsTestSupport.h"

#include "engine/core/Layers.h"
#include "engine/core/Paths.h"
#include "engine/physics/Launcher.h"
#include "engine/scene/World.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Runs scene files through the real loader, either small ones written to a scratch folder or the
// project's own demo, and checks the resulting components and the log.
class PhysicsScenes : public PhysicsTest {
protected:
    void TearDown() override {
        PhysicsTest::TearDown();
        // Layer names are shared state that WriteScene reloads from the scratch folder, so they
        // are read again once the base fixture has finished.
        Layers::Reload();
    }
    /// A scratch assets folder with the project's layer names and one scene file.
    std::string WriteScene(const std::string& name, const std::string& text) {
        std::string root = TempDir();
        std::filesystem::create_directories(root + "/scenes");
        std::filesystem::create_directories(root + "/project");
        // Scene files refer to layers by name, so the scratch folder needs the project's real
        // table for names such as Player and Scanner to resolve.
        std::filesystem::copy_file(std::string(VANTORO_ASSET_DIR) + "/project/layers.json",
                                   root + "/project/layers.json");
        // The stream is a temporary, closed and flushed at the end of this statement, so the file
        // is complete before anything below reads it.
        std::ofstream(root + "/scenes/" + name + ".scene.json") << text;
        // The root must move first, because the build index and the layer table are then reloaded
        // from under it.
        Paths::SetAssetRoot(root);
        SceneManager::ReloadBuildIndex();
        Layers::Reload();
        return root;
    }
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        // Keeps the messages that begin with the prefix and returns what follows it: with "[Gate "
        // as the prefix, "[Gate 1] enter Ball" becomes "1] enter Ball".
        for (auto& [level, m] : rec.logs)
            if (m.rfind(prefix, 0) == 0) out.push_back(m.substr(prefix.size()));
        return out;
    }
};

TEST_F(PhysicsScenes, ComponentsEnumsAndLayerNamesLoadFromSceneFiles) {
    WriteScene("Authoring", R"({ "objects": [
      { "id": 1, "name": "Keeper", "layer": "Player", "components": [
          { "type": "engine::Rigidbody", "mass": 70, "constraints": "FreezeRotation", "isKinematic": true,
            "useGravity": false },
          { "type": "engine::CapsuleCollider", "center": [0, 1, 0], "radius": 0.3, "height": 1.8,
            "direction": 2, "material": { "friction": 0.2, "bounciness": 0.1 } } ],
        "children": [ { "id": 2, "name": "Sensor", "layer": "Scanner", "components": [
          { "type": "engine::SphereCollider", "isTrigger": true, "radius": 2 } ] } ] },
      { "id": 3, "name": "Cannon", "components": [
          { "type": "engine::Launcher", "mode": "Impulse", "delay": -1, "force": [0, 0, 5] },
          { "type": "engine::BoxCollider", "size": [1, 2, 3], "enabled": false } ] } ] })");
    ASSERT_TRUE(SceneManager::LoadFirstScene("Authoring"));
    auto* keeper = World::Get().Find("Keeper");
    auto* rb = keeper->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 70);
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(keeper->layer(), Layers::NameToLayer("Player"));
    auto* capsule = keeper->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_EQ(capsule->center, Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(capsule->material.friction, 0.2f);
    auto* sensor = World::Get().Find("Sensor");
    EXPECT_EQ(sensor->layer(), Layers::NameToLayer("Scanner"));
    EXPECT_TRUE(sensor->GetComponent<SphereCollider>()->isTrigger);
    // The sensor has no body of its own, so its collider belongs to the one on its parent.
    EXPECT_EQ(sensor->GetComponent<Collider>()->attachedRigidbody(), rb);
    auto* cannon = World::Get().Find("Cannon");
    EXPECT_EQ(cannon->GetComponent<Launcher>()->mode, ForceMode::Impulse);
    EXPECT_FALSE(cannon->GetComponent<BoxCollider>()->IsEnabled());
    RaycastHit hit;
    // The mask matters here. The sensor's sphere of radius 2 also lies on this ray, which would
    // meet it at z of about -1.73, before the capsule. Only the Player layer may answer.
    EXPECT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit, 10, Layers::GetMask({"Player"})));
    EXPECT_EQ(hit.sceneObject(), keeper);
}

// A single bad enum name must fail the load as a whole: the error quotes the name, and the object
// that held it is not left in the world half built.
TEST_F(PhysicsScenes, UnknownEnumNameIsAnErrorAndNothingLoads) {
    WriteScene("Broken", R"({ "objects": [ { "id": 1, "name": "Cannon", "components": [
          { "type": "engine::Launcher", "mode": "Sideways" } ] } ] })");
    EXPECT_FALSE(SceneManager::LoadFirstScene("Broken"));
    EXPECT_TRUE(rec.Logged("Sideways"));
    EXPECT_EQ(World::Get().Find("Cannon"), nullptr);
}

TEST_F(PhysicsScenes, DemoBallFliesThroughEveryGateInOrder) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("Physics Demo"));
    RunFrames(300);
    // Each gate: one enter, a stay on each step inside, one exit; the gates in flight order.
    std::vector<std::string> gates;
    // The number of stay lines depends on how many steps the ball spends inside a gate, so they
    // are left out and the enter and exit lines can be matched exactly.
    for (auto& m : Lines("[Gate "))
        if (m.find("stay") == std::string::npos) gates.push_back(m);
    EXPECT_THAT(gates, testing::ElementsAre("1] enter Ball", "1] exit Ball", "2] enter Ball", "2] exit Ball",
                                            "3] enter Ball", "3] exit Ball"));
    EXPECT_GE(Lines("[Gate 2] stay").size(), 1u);
    auto ball = Lines("[Ball] ");
    // Fatal, because front() on an empty list would be undefined behaviour.
    ASSERT_FALSE(ball.empty());
    EXPECT_EQ(ball.front(), "enter Gate 1") << "held above the ground, the kick touches nothing";
    EXPECT_THAT(ball, testing::Contains("enter Net"));
    auto* b = World::Get().Find("Ball");
    // By the end the ball must be a free, dynamic body with no parent, and well downfield.
    EXPECT_EQ(b->transform().parent(), nullptr);
    EXPECT_FALSE(b->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_GT(b->transform().position().z, 30.0f);
    // Covers everything logged during the test, loading included, so a new warning from any part
    // of the demo fails it.
    EXPECT_EQ(rec.CountLogs(LogLevel::Error) + rec.CountLogs(LogLevel::Warning), 0);
}

} // namespace
