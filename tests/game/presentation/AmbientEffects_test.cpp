// The small dressing components: clouds on shuffled markers, the ball's bounce sounds, the step
// dust, the switch that hides an object after a while, the one-shot placement of a widget, the
// idle variant of a standing figure, and the screenshot taker's file names and folder.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "engine/ui/UIRect.h"
#include "game/presentation/AnimationSelector.h"
#include "game/presentation/AudioData.h"
#include "game/presentation/BallSfx.h"
#include "game/presentation/Cloud.h"
#include "game/presentation/CloudManager.h"
#include "game/presentation/DisableAfterActivation.h"
#include "game/presentation/PlayerStepVFXPlayer.h"
#include "game/presentation/ScreenshotSystem.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/UIPositionSetter.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <map>

using namespace engine;
using namespace Vantoro;

namespace {

// Most tests build their objects in code, set the component's fields before it starts, then run
// frames or seconds and read the result from the scene. Where waking itself would act on the
// fields, the object is kept inactive until they are filled in.
class AmbientEffects : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
    }
    // Built in memory, with the path as a mere label. The object's name carries over to the placed
    // cloud, which is how the test counts clouds per template.
    static std::shared_ptr<Template> CloudTemplate(const std::string& name) {
        auto t = std::make_shared<Template>();
        t->path = name + ".template.json";
        t->root() = {{"object", {{"name", name}}}};
        return t;
    }
    /// A manager over `markers` markers and `templates` templates, started.
    CloudManager* Clouds(int markers, int templates, int clouds, bool cleanUp,
                         std::vector<Ref<SceneObject>>& out) {
        auto* holder = SceneObject::Create("Clouds");
        // Keeps the manager from starting before its markers, templates and counts are set;
        // activation and one frame then let it place the clouds.
        holder->SetActive(false);
        auto* manager = holder->AddComponent<CloudManager>();
        for (int i = 0; i < markers; ++i) {
            auto* m = SceneObject::Create("Marker " + std::to_string(i));
            m->transform().SetPosition({static_cast<float>(i) * 10, 40, 200});
            // A turn that the clouds must not inherit. With unturned markers the rotation check
            // could not fail.
            m->transform().SetEulerAngles({0, 30, 0});
            manager->cloudPositions.emplace_back(&m->transform());
            // Clean-up may destroy markers, so the caller gets Refs that can be asked whether the
            // object still exists.
            out.emplace_back(m);
        }
        for (int i = 0; i < templates; ++i)
            manager->cloudTemplates.push_back(CloudTemplate(std::string("Cloud ") + char('A' + i)));
        manager->numberOfClouds = clouds;
        manager->cleanUpEmptyPositions = cleanUp;
        holder->SetActive(true);
        RunFrames(1);
        return manager;
    }
};

// The number placed is the smaller of markers and clouds, or 0 without templates. Clean-up then
// takes the rest: 10 markers less 6 clouds leaves 4 removed. Without templates it takes nothing,
// so 5 markers stay 5. The shuffle decides which markers are used, not how many, so the counts
// need no fixed seed.
TEST_F(AmbientEffects, CloudsGoOnShuffledMarkersAndEmptyMarkersAreRemoved) {
    struct Case {
        int markers, templates, clouds;
        bool cleanUp;
        int placed, removed;
    } cases[] = {
        {4, 2, 6, true, 4, 0},   // more clouds than markers: what fits, nothing removed
        {10, 2, 6, true, 6, 4},  // the four markers left empty go
        {10, 2, 6, false, 6, 0}, // unless clean-up is off
        {5, 0, 6, true, 0, 0},   // no templates: nothing placed, nothing removed
        {0, 2, 6, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.markers << " markers, " << c.templates << " templates, clean-up " << c.cleanUp);
        // Starts from an empty scene, so markers and clouds of the previous case are gone.
        TearDown();
        SetUp();
        std::vector<Ref<SceneObject>> markers;
        Clouds(c.markers, c.templates, c.clouds, c.cleanUp, markers);
        int placed = 0, removed = 0;
        std::map<std::string, int> perTemplate;
        for (const auto& ref : markers) {
            SceneObject* m = ref.Get();
            // A removed marker may be gone already or merely marked for destruction, depending on
            // when it is read; both count.
            if (!m || m->IsDestroying()) {
                ++removed;
                continue;
            }
            for (auto* child : m->transform().children()) {
                ++placed;
                ++perTemplate[child->sceneObject().name()];
                // At the marker, without the marker's turn, under it.
                EXPECT_EQ(child->position(), m->transform().position());
                // A cloud that took over the marker's 30 degree turn would show a clearly nonzero
                // value here.
                EXPECT_NEAR(child->rotation().y, 0.0f, 1e-5f);
            }
        }
        EXPECT_EQ(placed, c.placed);
        EXPECT_EQ(removed, c.removed);
        // Singles out the first case, where 4 clouds from 2 templates must come out two of each:
        // templates are shared out evenly, not drawn independently.
        if (c.placed == 4)
            EXPECT_EQ(perTemplate, (std::map<std::string, int>{{"Cloud A", 2}, {"Cloud B", 2}}));
    }
}

// With the camera at z = 0 the cloud goes from 100 to 110 and drifts 20 units in x over 20 s, one
// per second. Moving the camera on by 50 then carries it to 160. Each 20 s run is long enough for
// the easing to settle within 0.1.
TEST_F(AmbientEffects, ACloudEasesTenUnitsOnThenKeepsPaceWithTheCameraAndDrifts) {
    auto* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    auto* cloud = SceneObject::Create("Cloud");
    cloud->transform().SetPosition({0, 40, 100});
    cloud->AddComponent<Cloud>();
    RunSeconds(20);
    EXPECT_NEAR(cloud->transform().position().z, 110.0f, 0.1f);
    EXPECT_NEAR(cloud->transform().position().x, 20.0f, 0.1f);
    EXPECT_FLOAT_EQ(cloud->transform().position().y, 40.0f);
    cam->transform().SetPosition({0, 0, 50});
    RunSeconds(20);
    EXPECT_NEAR(cloud->transform().position().z, 160.0f, 0.1f);
}

// The third row gives both tags the same value, so one touch matches both, and the obstacle sound
// must win.
TEST_F(AmbientEffects, BallBouncesSoundByTagWithTheObstacleFirst) {
    auto* sounds = SceneObject::Create("Sounds");
    auto* manager = sounds->AddComponent<SoundManager>();
    manager->effectsAudioSource = sounds->AddComponent<AudioSource>();
    // Both sounds are registered, so silence in the last case comes from the tag and not from a
    // missing entry.
    for (auto label : {AudioLabel::BallHittingObstacle, AudioLabel::BallHittingGround}) {
        auto entry = std::make_shared<AudioData>();
        entry->audioLabel = label;
        entry->audioClip =
            Assets::Load<AudioClip>(std::string("audio/") + AudioLabelName(label) + ".recipe.json");
        manager->audioData.push_back(entry);
    }
    struct Case {
        std::string ground, obstacle, touched;
        const char* label; // null: silent
    } cases[] = {{"Ground", "Obstacle", "Obstacle", "BallHittingObstacle"},
                 {"Ground", "Obstacle", "Ground", "BallHittingGround"},
                 {"Ground", "Ground", "Ground", "BallHittingObstacle"},
                 {"Ground", "Obstacle", "NPC", nullptr}};
    auto* ball = SceneObject::Create("Ball");
    // The test moves the ball by setting its position; physics must not push it or let it fall.
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    auto* sensor = ball->AddComponent<SphereCollider>();
    sensor->isTrigger = true;
    sensor->radius = 0.14f;
    auto* sfx = ball->AddComponent<BallSfx>();
    auto* thing = SceneObject::Create("Thing");
    // A unit cube at the origin reaches 0.5 each way: the ball overlaps it at z = 0 and is well
    // clear at z = 5.
    thing->AddComponent<BoxCollider>()->size = {1, 1, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.touched);
        sfx->groundTag = c.ground;
        sfx->obstacleTag = c.obstacle;
        thing->SetTag(c.touched);
        // Drops the sounds of earlier cases, so the count below belongs to this touch.
        rec.trace.clear();
        ball->transform().SetPosition({0, 0, 0});
        RunFrames(3);
        // Moving out makes the next case a new entry. It also comes before the count, so a sound
        // on leaving would be caught as a second one.
        ball->transform().SetPosition({0, 0, 5});
        RunFrames(3);
        auto played = rec.TraceOf("sound");
        if (!c.label) {
            EXPECT_TRUE(played.empty());
            continue;
        }
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0]["label"], c.label);
    }
}

TEST_F(AmbientEffects, StepDustPlaysItsOwnParticles) {
    auto* model = SceneObject::Create("Model");
    // Inactive until playOnAwake is cleared; otherwise the particles could start on waking and the
    // later check would pass without playVFX.
    model->SetActive(false);
    auto* particles = model->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    auto* step = model->AddComponent<PlayerStepVFXPlayer>();
    model->SetActive(true);
    RunFrames(1);
    ASSERT_FALSE(particles->IsPlaying());
    step->playVFX();
    EXPECT_TRUE(particles->IsPlaying());
    auto* bare = SceneObject::Create("Bare")->AddComponent<PlayerStepVFXPlayer>();
    bare->playVFX(); // nothing to play: nothing happens
}

TEST_F(AmbientEffects, DisableAfterActivationWaitsAtLeastAFrameAndRestartsOnEachActivation) {
    RunFrames(1); // activations happen inside a running game, with a frame time
    auto* o = SceneObject::Create("Burst");
    // The component is added to an inactive object, so its time is set before the first activation
    // starts a countdown.
    o->SetActive(false);
    auto* d = o->AddComponent<DisableAfterActivation>();
    d->timeToDisable = 0;
    o->SetActive(true);
    EXPECT_TRUE(o->IsActiveSelf()) << "not at once";
    RunFrames(1);
    EXPECT_FALSE(o->IsActiveSelf()) << "on the next frame";

    d->timeToDisable = 2;
    o->SetActive(true);
    // Uses up 1.5 of the 2 s. Had the old countdown carried on, the object would go off 0.5 s
    // after reactivation; instead it is still on at 1.9 s and off by 2.1 s.
    RunSeconds(1.5);
    o->SetActive(false);
    o->SetActive(true); // a fresh countdown
    RunSeconds(1.9);
    EXPECT_TRUE(o->IsActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(o->IsActiveSelf());
}

// In the second case the zero flag overrides positionToSet. In the first, its third component, 99,
// has no place in the two-dimensional anchor and is dropped.
TEST_F(AmbientEffects, UIPositionSetterPlacesOnceAndMayHide) {
    struct Case {
        bool zero, hide;
        Vector2 expected;
    } cases[] = {{false, false, {120, -40}}, {true, true, {0, 0}}};
    for (const auto& c : cases) {
        auto* o = SceneObject::Create("Badge");
        auto* rect = o->AddComponent<UIRect>();
        // Differs from both expected results, so a setter that did nothing would fail.
        rect->anchoredPosition = {300, 300};
        auto* setter = o->AddComponent<UIPositionSetter>();
        setter->SetToVectorZero = c.zero;
        setter->DisableOnStart = c.hide;
        setter->positionToSet = {120, -40, 99};
        RunFrames(1);
        EXPECT_EQ(rect->anchoredPosition, c.expected);
        EXPECT_EQ(o->IsActiveSelf(), !c.hide);
    }
}

TEST_F(AmbientEffects, AnimationSelectorSetsAFixedOrRandomVariant) {
    auto loaded = AnimatorController::FromJson(
        nlohmann::json::parse(R"({"parameters": [{"name": "Animation Number", "type": "Float"}],
            "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}]}]})"),
        "idle.controller.json", ".");
    ASSERT_TRUE(loaded) << loaded.GetError().message;
    auto controller = *loaded;
    // `before` is 7, outside the range of the cases that must write, so a value left unwritten
    // shows up; in the second case 7 itself is expected, because nothing may be written. The third
    // sets number to 5 but expects 0: a random selector ignores the fixed number even with nothing
    // to draw from.
    struct Case {
        bool random;
        int variants;
        float number, before, lo, hi;
    } cases[] = {
        {false, 0, 2, 7, 2, 2}, // a fixed number
        {false, 0, 0, 7, 7, 7}, // 0 leaves the parameter alone
        {true, 0, 5, 7, 0, 0},  // no variants to draw from: 0
        {true, 4, 0, 7, 0, 3},  // a whole number below the count
    };
    for (const auto& c : cases) {
        // A random case runs under 20 seeds to look for a draw outside the range, such as 4 from 4
        // variants; a fixed one needs a single run. Nothing here checks that each variant turns
        // up.
        for (std::uint64_t seed = 1; seed <= (c.random ? 20u : 1u); ++seed) {
            Random::InitState(seed);
            auto* o = SceneObject::Create("Fan");
            auto* animator = o->AddComponent<Animator>();
            // Goes before SetFloat, since the parameter being set is declared by the controller.
            animator->controller = controller;
            animator->SetFloat("Animation Number", c.before);
            auto* selector = o->AddComponent<AnimationSelector>();
            selector->selectRandom = c.random;
            selector->numberOfAnimations = c.variants;
            selector->animationNumber = c.number;
            RunFrames(1);
            const float v = animator->GetFloat("Animation Number");
            EXPECT_GE(v, c.lo);
            EXPECT_LE(v, c.hi);
            // The range alone would accept 1.5, which names no variant.
            EXPECT_EQ(v, std::floor(v));
        }
    }
}

// Uses the real model template, so it checks the selector and the template's animator together.
// Variant 0 writes nothing, as a fixed 0 leaves the parameter alone, so standing rests on the
// parameter's initial value.
TEST_F(AmbientEffects, AWaitingTeamMateStandsOrClapsByTheDrawnVariant) {
    auto model = Assets::Load<Template>("templates/Footballer Model.template.json");
    ASSERT_TRUE(model);
    for (int variant : {0, 1}) {
        SCOPED_TRACE(variant);
        auto* mate = Instantiate(*model);
        ASSERT_TRUE(mate);
        auto* selector = mate->GetComponent<AnimationSelector>();
        ASSERT_TRUE(selector);
        // Set before the first frame, in which the selector writes its number; the animator then
        // has the variant before it is told to wait.
        selector->selectRandom = false; // the drawn value, fixed for the test
        selector->animationNumber = static_cast<float>(variant);
        RunFrames(1);
        auto* animator = mate->GetComponent<Animator>();
        animator->SetBool("Is Waiting", true);
        RunSeconds(1);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(variant ? "Waiting Clap" : "Waiting"));
        // Is Waiting stays true, so this also shows that running wins over waiting from either
        // variant.
        animator->SetBool("Is Running", true);
        RunSeconds(0.5);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"))
            << "a catch still sets him running";
        Destroy(mate);
    }
}

// std::tm counts years from 1900 and months from 0, so 2 is March and 11 is December. Time parts
// are padded to two digits and run together: 14, 25, 1 gives 142501. With the hour at 0 and the
// rest unchanged it becomes 002501.
TEST_F(AmbientEffects, ScreenshotNamesAndFolder) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 25;
    t.tm_sec = 1;
    EXPECT_EQ(ScreenshotSystem::FileNameFor("Screenshot", t), "Screenshot 05-March-2024 142501.png");
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 0;
    EXPECT_EQ(ScreenshotSystem::FileNameFor("Shot", t), "Shot 31-December-2024 002501.png");

    auto* system = SceneObject::Create("Screenshots")->AddComponent<ScreenshotSystem>();
    // The default folder name is relative and is joined to the persistent data path, which SetUp
    // pointed at the temporary folder.
    EXPECT_EQ(system->Directory(),
              (std::filesystem::path(Paths::PersistentDataPath()) / "Screenshots").string());
    system->directoryName = TempDir() + "/pictures";
    EXPECT_EQ(system->Directory(), system->directoryName) << "an absolute folder stays";
    system->TakeScreenShot(); // headless: no picture, a logged reason, the folder made
    EXPECT_TRUE(std::filesystem::is_directory(system->directoryName));
}

} // namespace
