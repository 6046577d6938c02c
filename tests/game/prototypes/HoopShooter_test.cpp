// The hoop shooters: the swipe's speed as power and height of aim, the touch that waits for a move,
// the timed-out swipe, the ball supply, the score volume, the rim, the read-out, the opening and the
// camera turner.
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Assets.h"
#include "game/prototypes/explosive/BallLifetime.h"
#include "game/prototypes/explosive/GameManager.h"
#include "game/prototypes/hoop/GUI2.h"
#include "game/prototypes/hoop/GoalArea.h"
#include "game/prototypes/hoop/GoalHoop.h"
#include "game/prototypes/hoop/Shooter.h"
#include "game/prototypes/hoop/ShotBall.h"
#include "game/prototypes/realistic/CameraRotation.h"
#include "game/prototypes/realistic/GameManager.h"
#include "game/prototypes/realistic/Openning.h"
#include "game/prototypes/realistic/RealisticShooter.h"
#include "support/EngineTest.h"

#include <cmath>
#include <functional>

using namespace engine;

namespace {

// Plays timed swipes at the shooters on a small court and checks the shot, the ball supply and the
// scoring pieces around them. A test usually adds a supply and a shooter, waits until the
// rolled-in ball is Ready, then swipes from the ball's own pixel; the release shoots and puts the
// shooter back into Charging for the next ball. Swipe length is given in frames of a sixtieth of a
// second, which decides the power. The second fixture covers the camera turner and the opening
// that triggers it.
class HoopShooter : public testing_support::EngineTest {
protected:
    Camera* camera = nullptr;
    ExplosiveShootBall::GameManager* balls = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        SceneManager::CreateScene("Court");
        auto* cam = SceneObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 1.4f, -1.2f});
        camera = cam->AddComponent<Camera>();
        auto* floor = SceneObject::Create("Floor");
        floor->transform().SetPosition({0, -0.25f, 5});
        // Half a unit thick and centred at -0.25, so the top of the floor is at height 0.
        floor->AddComponent<BoxCollider>()->size = {14, 0.5f, 20};
    }
    void Supply(int count) {
        auto* o = SceneObject::Create("Game Manager");
        // Inactive while it is set up, so the manager becomes active with the given count. No
        // frame runs here; the caller's next frame starts it.
        o->SetActive(false);
        balls = o->AddComponent<ExplosiveShootBall::GameManager>();
        balls->maxBallCount = count;
        o->SetActive(true);
    }
    template <class T> T* MakeShooter() {
        auto* o = SceneObject::Create("Shooter");
        // Both kinds of shooter get a working sound source, so when the realistic one stays silent
        // it is the shooter's doing and not a missing clip.
        auto* sound = o->AddComponent<AudioSource>();
        sound->clip = Assets::Load<AudioClip>("audio/Shoot.recipe.json");
        auto* point = SceneObject::Create("Shot Point");
        point->transform().SetParent(&o->transform(), false);
        // Two units ahead of the shooter and 0.35 up. New balls start one unit behind this point
        // and roll up to it.
        point->transform().SetLocalPosition({0, 0.35f, 2});
        auto* s = o->AddComponent<T>();
        s->cameraForShooter = camera;
        s->ballTemplate = Assets::Load<Template>("templates/prototypes/Hoop Ball.template.json");
        s->shotPoint = &point->transform();
        return s;
    }
    void Frame(const std::function<void()>& input) {
        Input::BeginFrame();
        input();
        Engine::Frame(1.0 / 60.0);
    }
    Vector3 BallPixel(const ShooterBase& s) const {
        // Projects the shot point and not the ball, because that is where a ready ball rests. It
        // is therefore the right pixel only after WaitReady.
        return camera->WorldToScreenPoint(s.shotPoint->position());
    }
    /// Waits for the ball to roll in and settle.
    void WaitReady(const ShooterBase& s) {
        // The wait is limited to 600 frames, so a ball that never settles fails the test instead
        // of hanging it.
        for (int i = 0; i < 600 && s.State() != ShooterBase::ShotState::Ready; ++i)
            RunFrames(1);
        // A failed ASSERT leaves only this helper, not the test. Callers therefore wrap the call
        // in ASSERT_NO_FATAL_FAILURE to stop there too.
        ASSERT_EQ(s.State(), ShooterBase::ShotState::Ready);
    }
    /// Touches the waiting ball, moves on and lets go after `frames` frames of swipe.
    void Swipe(const ShooterBase& s, int frames, Vector2 to) {
        const Vector3 at = BallPixel(s);
        Frame([=] { Input::PointerDown(at.x, at.y); });
        for (int k = 1; k <= frames; ++k)
            Frame([=] {
                // The pointer goes in equal steps from the ball to the target and arrives on the
                // last frame; with 6 frames the third step is half way. The swipe lasts about
                // frames / 60 seconds, so 6 gives 0.1 s and 36 gives 0.6 s.
                Input::PointerMove(at.x + (to.x - at.x) * k / frames, at.y + (to.y - at.y) * k / frames);
            });
        Frame([=] { Input::PointerUp(to.x, to.y); });
    }
};

TEST_F(HoopShooter, AQuickerSwipeShootsHarder) {
    // Defaults: 12 up to 0.2 s, falling linearly to 3 at 0.55 s.
    auto* o = SceneObject::Create("Shooter");
    // PowerFor is only called as a calculation. The inactive object keeps the shooter from running
    // without the camera, template and shot point it would otherwise be given.
    o->SetActive(false);
    auto* s = o->AddComponent<Shooter>();
    // 0.375 s is half way from 0.2 to 0.55, so the power is half way from 12 to 3, which is 7.5.
    // The first and last values lie outside the slope and show that it is held at both ends.
    for (auto [t, power] : {std::pair{0.1f, 12.0f}, std::pair{0.2f, 12.0f}, std::pair{0.375f, 7.5f},
                            std::pair{0.55f, 3.0f}, std::pair{0.6f, 3.0f}})
        EXPECT_NEAR(s->PowerFor(t), power, 1e-3f) << t << " s";
}

TEST_F(HoopShooter, TheBallRollsInAndIsHeldStillAtTheShotPoint) {
    Supply(10);
    auto* s = MakeShooter<Shooter>();
    RunFrames(2);
    ASSERT_NE(s->Ball(), nullptr);
    EXPECT_EQ(s->Ball()->transform().parent(), &s->transform());
    EXPECT_NEAR(s->Ball()->transform().position().z, 1.0f, 0.1f) << "a new ball starts one unit behind";
    ASSERT_NO_FATAL_FAILURE(WaitReady(*s));
    // Another second after Ready shows that the ball is held in place: it neither drifts nor
    // drops, and its velocity is exactly zero.
    RunSeconds(1);
    EXPECT_LT(Vector3::Distance(s->Ball()->transform().position(), s->shotPoint->position()), 0.01f);
    EXPECT_EQ(s->Ball()->GetComponent<Rigidbody>()->velocity(), Vector3::zero());
}

TEST_F(HoopShooter, ASwipeShootsTheHarderAndFlatterTheQuickerAndCountsTheBall) {
    struct Case {
        int frames;
        float power;
    };
    Supply(10);
    auto* s = MakeShooter<Shooter>();
    std::vector<float> lifts;
    // Six frames are about 0.1 s and fall on the flat part at 12; 36 frames are about 0.6 s, past
    // the end of the slope, and give 3. Both stay clear of the corners, so a frame more or less
    // changes nothing.
    for (const Case& c : {Case{6, 12.0f}, Case{36, 3.0f}}) {
        ASSERT_NO_FATAL_FAILURE(WaitReady(*s));
        // The ball is remembered before the swipe, because the release takes it from the shooter
        // and the checks below are about the ball in flight.
        SceneObject* ball = s->Ball();
        Swipe(*s, c.frames, {540, 1500});
        EXPECT_NEAR(s->shotPower, c.power, 0.05f) << c.frames << " frames";
        EXPECT_EQ(s->State(), ShooterBase::ShotState::Charging);
        EXPECT_EQ(ball->transform().parent(), nullptr) << "the shot ball leaves the shooter";
        EXPECT_TRUE(ball->GetComponent<ExplosiveShootBall::BallLifetime>()->IsInvoking("EndOfLife"));
        EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().Magnitude(), c.power, 0.3f);
        lifts.push_back(s->direction.y);
    }
    EXPECT_GT(lifts[1], lifts[0]) << "the weaker shot is aimed higher";
    EXPECT_EQ(balls->CurrentBallCount, 8);
    int shots = 0;
    // Other sounds may be in the trace as well, so only the entries with the shot's clip are
    // counted.
    for (const auto& e : rec.TraceOf("sound"))
        shots += e.value("clip", "") == "Shoot";
    EXPECT_EQ(shots, 2);
}

TEST_F(HoopShooter, ATouchThatDoesNotMoveWaitsForTheNextPointerMove) {
    Supply(10);
    auto* s = MakeShooter<Shooter>();
    ASSERT_NO_FATAL_FAILURE(WaitReady(*s));
    const Vector3 at = BallPixel(*s);
    Frame([=] { Input::PointerDown(at.x, at.y); });
    Frame([=] { Input::PointerUp(at.x, at.y); });
    RunFrames(5);
    EXPECT_EQ(s->State(), ShooterBase::ShotState::Ready) << "no shot without a move";
    // A touch on the ball is remembered by its position, even after the finger is lifted. A
    // negative x, as expected further down, means that no touch is waiting.
    EXPECT_GE(s->TouchPos().x, 0);
    // A later touch elsewhere is the move: the swipe timing starts, the release after it shoots.
    Frame([=] { Input::PointerDown(900, 1500); });
    EXPECT_EQ(s->State(), ShooterBase::ShotState::DirectionAndPower);
    EXPECT_LT(s->TouchPos().x, 0);
    RunFrames(3);
    Frame([=] { Input::PointerUp(900, 1500); });
    EXPECT_EQ(balls->CurrentBallCount, 9);
    // The time counts from the second touch and not from the first one on the ball. A few frames
    // are well under 0.2 s, so the shot gets full power.
    EXPECT_FLOAT_EQ(s->shotPower, 12);
}

TEST_F(HoopShooter, ATouchBesideTheBallDoesNothingAndALongSwipeLosesTheBall) {
    Supply(10);
    auto* s = MakeShooter<Shooter>();
    ASSERT_NO_FATAL_FAILURE(WaitReady(*s));
    // This touch begins away from the ball, so moving on from it must not start a swipe either.
    Frame([=] { Input::PointerDown(100, 1800); });
    Frame([=] { Input::PointerMove(200, 1700); });
    EXPECT_EQ(s->State(), ShooterBase::ShotState::Ready);
    Frame([=] { Input::PointerUp(200, 1700); });

    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<SceneObject> first(s->Ball());
    const Vector3 at = BallPixel(*s);
    Frame([=] { Input::PointerDown(at.x, at.y); });
    // This move starts the swipe, and no release follows. After 5 s the ball is taken away, and
    // the frames below give the shooter time to bring in the next one.
    Frame([=] { Input::PointerMove(at.x, at.y + 50); });
    RunSeconds(5.1);
    EXPECT_FALSE(first) << "the held ball goes after 5 s";
    RunFrames(2);
    ASSERT_NE(s->Ball(), nullptr);
    EXPECT_EQ(s->State(), ShooterBase::ShotState::Charging) << "a new ball rolls in";
    EXPECT_EQ(balls->CurrentBallCount, 10) << "a lost ball is no shot";
}

TEST_F(HoopShooter, TheShooterStopsWhenTheBallsAreSpent) {
    // With a supply of one, the first shot spends it. The second of waiting then gives a further
    // ball time to appear if the shooter were still running.
    Supply(1);
    auto* s = MakeShooter<Shooter>();
    ASSERT_NO_FATAL_FAILURE(WaitReady(*s));
    Swipe(*s, 6, {540, 1500});
    EXPECT_TRUE(balls->PlayerOutOfBalls);
    RunSeconds(1);
    EXPECT_EQ(s->Ball(), nullptr) << "no further ball rolls in";
}

TEST_F(HoopShooter, TheScoreVolumeCountsEachShooterBallOnce) {
    auto* o = SceneObject::Create("Score Volume");
    o->transform().SetPosition({0, 2.5f, 8});
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {1, 0.2f, 1};
    auto* area = o->AddComponent<GoalArea>();
    auto* stars = SceneObject::Create("Stars")->AddComponent<ParticleSystem>();
    // The effect is kept from starting by itself, so finding it playing later proves that the goal
    // set it off.
    stars->playOnAwake = false;
    stars->looping = false;
    area->psStar = stars;
    auto drop = [&](bool shooterBall) {
        auto* ball = SceneObject::Create("Ball");
        ball->transform().SetPosition({0, 4, 8});
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<SphereCollider>()->radius = 0.35f;
        // The two kinds of ball differ in this component alone; size, weight and path are the
        // same, so it decides whether the pass scores.
        if (shooterBall) ball->AddComponent<ShotBall>();
        RunSeconds(1.2); // through the volume and down to the floor
    };
    drop(true);
    // The ball is inside the volume for more than an instant and then lies on the floor below it,
    // yet the score rises by one.
    EXPECT_EQ(area->score(), 1) << "one pass, one point";
    EXPECT_TRUE(stars->IsPlaying());
    drop(false);
    EXPECT_EQ(area->score(), 1) << "only shooter balls score";
    drop(true);
    EXPECT_EQ(area->score(), 2);
}

TEST_F(HoopShooter, TheRimIsTwelveSmallSpheresOnARing) {
    auto* hoop = SceneObject::Create("Hoop")->AddComponent<GoalHoop>();
    RunFrames(1);
    const auto spheres = hoop->GetComponents<SphereCollider>();
    ASSERT_EQ(spheres.size(), 12u);
    struct Case {
        int index;
        Vector3 center;
    };
    // Twelve spheres stand 30 degrees apart. Index 0 lies at the far side in z, index 3 a quarter
    // turn on in x and index 6 opposite the first, each 1.046 from the common centre. The three
    // together fix the radius, the start and the sense of rotation.
    for (const Case& c :
         {Case{0, {0.088f, 2.874f, 1.109f + 1.046f}}, Case{3, {0.088f + 1.046f, 2.874f, 1.109f}},
          Case{6, {0.088f, 2.874f, 1.109f - 1.046f}}})
        EXPECT_LT(Vector3::Distance(spheres[static_cast<size_t>(c.index)]->center, c.center), 1e-4f)
            << c.index;
    for (auto* sphere : spheres)
        EXPECT_FLOAT_EQ(sphere->radius, 0.042f);
}

TEST_F(HoopShooter, TheReadOutShowsScorePowerAndDirectionInTheShootersAxes) {
    Supply(10);
    auto* s = MakeShooter<Shooter>();
    // A quarter turn about the vertical makes world x the shooter's own forward. The world
    // direction (1, 0, 0) must therefore be shown as (0, 0, 1).
    s->transform().SetEulerAngles({0, 90, 0});
    auto* area = SceneObject::Create("Area")->AddComponent<GoalArea>();
    auto* gui = SceneObject::Create("GUI")->AddComponent<GUI2>();
    gui->shooter = s;
    gui->goalArea = area;
    gui->textScore = SceneObject::Create("Score")->AddComponent<Text>();
    gui->textShotPower = SceneObject::Create("Power")->AddComponent<Text>();
    gui->textDirection = SceneObject::Create("Direction")->AddComponent<Text>();
    RunFrames(1);
    // Power and direction are set after the first frame, so the start of the components cannot
    // overwrite them, and the next frame writes the texts. Power has three decimals, the direction
    // two.
    s->shotPower = 7.5f;
    s->direction = {1, 0, 0};
    RunFrames(1);
    EXPECT_EQ(gui->textShotPower->text, "7.500");
    EXPECT_EQ(gui->textDirection->text, "0.00, 0.00, 1.00") << "straight ahead of the turned shooter";
}

TEST_F(HoopShooter, TheRealisticShooterCountsNoBallPlaysNoSoundAndLeavesTheBallsLife) {
    // Supply is left out on purpose: this shooter has to get a ball ready and shoot it with no
    // ball-counting manager in the scene.
    auto* s = MakeShooter<RealisticShootBall::RealisticShooter>();
    ASSERT_NO_FATAL_FAILURE(WaitReady(*s));
    SceneObject* ball = s->Ball();
    Swipe(*s, 6, {540, 1500});
    EXPECT_FLOAT_EQ(s->shotPower, 12);
    EXPECT_EQ(ball->transform().parent(), nullptr);
    // The ball carries the lifetime component, but no end has been scheduled for it, unlike after
    // a shot of the other shooter.
    EXPECT_FALSE(ball->GetComponent<ExplosiveShootBall::BallLifetime>()->IsInvoking("EndOfLife"));
    EXPECT_TRUE(rec.TraceOf("sound").empty());
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0) << "it needs no explosive-mode manager";
}

// Sets up a camera with an animation player and the turner, plus six loaded clips to choose from.
// The clips are kept in `all`, so the tests can tell by pointer which one is playing.
class CameraTurns : public testing_support::EngineTest {
protected:
    RealisticShootBall::CameraRotation* turner = nullptr;
    Animation* player = nullptr;
    std::vector<std::shared_ptr<AnimationClip>> all;

    void SetUp() override {
        EngineTest::SetUp();
        for (int k = 1; k <= 6; ++k)
            all.push_back(Assets::Load<AnimationClip>(
                fmt::format("animation/prototypes/Court Camera {}.clip.json", k)));
        auto* cam = SceneObject::Create("Camera");
        player = cam->AddComponent<Animation>();
        turner = cam->AddComponent<RealisticShootBall::CameraRotation>();
        auto* gm = SceneObject::Create("Game Manager");
        gm->AddComponent<RealisticShootBall::GameManager>();
    }
    // Gives the turner the first `clips` clips, turns it `turns` times and returns the player's
    // current clip after each turn. No time passes between turns, so it shows the order of the
    // clips and not their motion.
    std::vector<const AnimationClip*> Turns(size_t clips, int turns) {
        turner->clips.assign(all.begin(), all.begin() + static_cast<long>(clips));
        RunFrames(1);
        std::vector<const AnimationClip*> played;
        for (int i = 0; i < turns; ++i) {
            turner->RotateToNext();
            played.push_back(player->current());
        }
        return played;
    }
};

TEST_F(CameraTurns, SixClipsPlayInOrderAndStartAgain) {
    const auto played = Turns(6, 7);
    // The seventh turn has index 6, and 6 % 6 is 0, so the first clip must come round again.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(played[static_cast<size_t>(i)], all[static_cast<size_t>(i % 6)].get()) << i;
}

TEST_F(CameraTurns, FewerClipsMakeAShorterRoundAndNoneIsReported) {
    const auto played = Turns(2, 3);
    EXPECT_EQ(played, (std::vector<const AnimationClip*>{all[0].get(), all[1].get(), all[0].get()}));
    // With an empty list there is no clip to pick and no length to wrap around; the turner must
    // log this and carry on.
    turner->clips.clear();
    turner->RotateToNext();
    EXPECT_TRUE(rec.Logged("no clips"));
}

TEST_F(CameraTurns, TheClipMovesTheCameraToTheNextView) {
    Turns(6, 1);
    // Long enough for the clip to run out, so the position checked is its final pose and not a
    // point on the way.
    RunSeconds(1.5);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_LT(Vector3::Distance(player->transform().localPosition(), {1.1f, 1.9f, -1.6f}), 1e-3f);
}

TEST_F(CameraTurns, ABallThroughTheOpeningCelebratesOnceAndTurnsTheCamera) {
    // The clips are assigned directly, without Turns, so the first turn can come only from the
    // ball and RotationIndex starts from its initial value.
    turner->clips = all;
    auto* o = SceneObject::Create("Opening");
    o->transform().SetPosition({0, 2.5f, 8});
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {1, 0.2f, 1};
    auto* opening = o->AddComponent<RealisticShootBall::Openning>();
    opening->GoalVFX = Assets::Load<Template>("templates/prototypes/Basket Celebration.template.json");
    RunFrames(1);
    auto* ball = SceneObject::Create("Ball");
    ball->SetTag("Ball");
    ball->transform().SetPosition({0, 4, 8});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->radius = 0.35f;
    RunSeconds(1);
    EXPECT_EQ(opening->Passes(), 1);
    // The opening takes the tag off the ball that passed, which is how a second pass of the same
    // ball is kept from counting.
    EXPECT_EQ(ball->tag(), "Untagged") << "the same ball does not count again";
    EXPECT_EQ(turner->RotationIndex(), 1);
    EXPECT_EQ(rec.TraceOf("vibrate").size(), 1u);
    EXPECT_NE(World::Get().Find("Basket Celebration"), nullptr);
    ball->transform().SetPosition({0, 4, 8});
    // The ball is put back at its starting height and its speed is cleared, so it falls through
    // just as it did the first time. Only the missing tag is different.
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    RunSeconds(1);
    EXPECT_EQ(opening->Passes(), 1);
    // The pass happened within the first second. With the second drop and this wait, at least 3.1
    // s have gone by since, past the 3 s of the celebration.
    RunSeconds(2.1);
    EXPECT_EQ(World::Get().Find("Basket Celebration"), nullptr) << "the celebration goes after 3 s";
}

} // namespace
