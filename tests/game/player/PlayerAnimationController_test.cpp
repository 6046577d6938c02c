// The footballer's animation requests as animator parameters: each state's bools and trigger, a repeated
// request that sets nothing, the two controls it listens to, and a model that comes later.
#include "engine/animation/Animator.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/npc/NpcBallCatcher.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerMovement.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Vantoro;
using S = PlayerAnimationState;

namespace {

// A snapshot of the five animator parameters. The defaulted comparison lets a test check all of
// them at once, so a parameter that was changed by mistake fails as well as one that was not set.
struct Params {
    bool running, waiting, shoot, chestBump, finalShoot;
    bool operator==(const Params&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints the named values when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const Params& p) {
    return os << "running " << p.running << " waiting " << p.waiting << " shoot " << p.shoot << " chest bump "
              << p.chestBump << " final shoot " << p.finalShoot;
}

// Holds the parts of the footballer made last. MakeFootballer replaces all the pointers, so a test
// that calls it in a loop works on a fresh set each time.
class AnimationRequests : public testing_support::EngineTest {
protected:
    /// A footballer with his model below him; the controller is added last, as in the template.
    PlayerAnimationController* MakeFootballer(bool withModel = true) {
        root = SceneObject::Create("Footballer");
        movement = root->AddComponent<PlayerMovement>();
        catcher = root->AddComponent<NpcBallCatcher>();
        animator = withModel ? AddModel() : nullptr;
        return root->AddComponent<PlayerAnimationController>();
    }
    // Needs root to be set, since the model is instantiated below it. Returns null when the
    // template does not load, which is why the tests assert the animator before they use it.
    Animator* AddModel() {
        auto t = Assets::Load<Template>("templates/Footballer Model.template.json");
        return t ? Instantiate(*t, &root->transform())->GetComponent<Animator>() : nullptr;
    }
    // Dereferences the animator, so a model must exist. Triggers are read with GetBool like the
    // bools: a set trigger reads true until a transition uses it up, and the test that calls this
    // runs no frames.
    Params Read() const {
        return {animator->GetBool("Is Running"), animator->GetBool("Is Waiting"), animator->GetBool("Shoot"),
                animator->GetBool("Chest Bump"), animator->GetBool("Final Shoot")};
    }

    SceneObject* root = nullptr;
    PlayerMovement* movement = nullptr;
    NpcBallCatcher* catcher = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimationRequests, EachStateSetsItsBoolsAndTriggerAndLeavesTheRestAsTheyWere) {
    // Requests are applied in order and only the end result is compared. Waiting then Shooting
    // keeps waiting and sets shoot, whereas Running then Shooting clears running; Running then
    // ChestBumping leaves running set. The value 9 names no state and changes no parameter.
    struct Case {
        std::vector<S> requests;
        Params expected;
    } cases[] = {
        {{S::Running}, {true, false, false, false, false}},
        {{S::WaitingForBall}, {false, true, false, false, false}},
        {{S::WaitingForBall, S::Shooting}, {false, true, true, false, false}},
        {{S::Running, S::Shooting}, {false, false, true, false, false}},
        {{S::WaitingForBall, S::Running, S::ChestBumping}, {true, false, false, true, false}},
        {{S::Running, S::FinalShoot}, {false, false, false, false, true}},
        {{S::WaitingForBall, S::Idle}, {false, false, false, false, false}},
        {{S::Running, static_cast<S>(9)}, {true, false, false, false, false}},
    };
    for (const auto& c : cases) {
        // A new footballer for each case, because bools and the remembered state would otherwise
        // carry over from the case before.
        PlayerAnimationController* controller = MakeFootballer();
        ASSERT_TRUE(animator);
        for (S s : c.requests)
            controller->SetAnimationState(s);
        EXPECT_EQ(Read(), c.expected)
            << "after " << c.requests.size() << " requests ending in " << static_cast<int>(c.requests.back());
        EXPECT_EQ(controller->CurrentAnimationState(), c.requests.back());
    }
}

TEST_F(AnimationRequests, ARepeatedRequestSetsNothingAndIdleFirstDoesNothing) {
    PlayerAnimationController* controller = MakeFootballer();
    ASSERT_TRUE(animator);
    // Set directly on the animator. A real change to Idle would clear this bool, so its survival
    // shows that the request was dropped as a repeat.
    animator->SetBool("Is Waiting", true);
    controller->SetAnimationState(S::Idle);
    EXPECT_TRUE(animator->GetBool("Is Waiting")) << "the controller starts in Idle";
    controller->SetAnimationState(S::Running);
    // Cleared without the controller knowing, so a second Running that did write would turn it
    // back to true.
    animator->SetBool("Is Running", false);
    controller->SetAnimationState(S::Running);
    EXPECT_FALSE(animator->GetBool("Is Running")) << "the second Running wrote nothing";
    controller->SetAnimationState(static_cast<S>(9));
    controller->SetAnimationState(S::Running);
    EXPECT_TRUE(animator->GetBool("Is Running")) << "an unknown state is remembered, so Running counts again";
}

TEST_F(AnimationRequests, BothControlsReachTheAnimatorUntilTheControllerGoes) {
    PlayerAnimationController* controller = MakeFootballer();
    ASSERT_TRUE(animator);
    // Invoking the events directly tests the subscriptions alone, without having to play movement
    // or a catch.
    movement->OnAnimationStateChange.Invoke(S::Running);
    EXPECT_TRUE(animator->GetBool("Is Running"));
    catcher->OnStateChange.Invoke(S::WaitingForBall);
    EXPECT_TRUE(animator->GetBool("Is Waiting"));
    // Destroyed at once rather than at the end of the frame, so the listener counts can be read on
    // the next lines. A listener left behind would call into a destroyed controller.
    DestroyImmediate(controller);
    EXPECT_EQ(movement->OnAnimationStateChange.Count(), 0u);
    EXPECT_EQ(catcher->OnStateChange.Count(), 0u);
}

TEST_F(AnimationRequests, WithoutAModelNothingBreaksAndALaterModelIsFoundByItsTag) {
    PlayerAnimationController* controller = MakeFootballer(false);
    controller->SetAnimationState(S::Running);
    controller->StopAnimator();
    controller->SetAnimationSpeed(2);
    EXPECT_EQ(controller->GetAnimator(), nullptr);
    animator = AddModel();
    ASSERT_TRUE(animator);
    // Differs from the Running asked for earlier, so it cannot be dropped as a repeat. By the end
    // of this request the controller has found the new model's animator.
    controller->SetAnimationState(S::WaitingForBall);
    EXPECT_EQ(controller->GetAnimator(), animator);
    EXPECT_TRUE(animator->GetBool("Is Waiting"));
    controller->SetAnimationSpeed(0.5f);
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);
    // Stopping disables the Animator component, while the playing speed has its own call.
    controller->StopAnimator();
    EXPECT_FALSE(animator->IsEnabled());
}

} // namespace
