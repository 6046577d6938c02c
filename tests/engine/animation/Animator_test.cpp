// The animator's state machine: parameters driving transitions, triggers, exit times, cross-fades,
// clip events and state behaviours, as the game's characters rely on them.
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/scene/Reflect.h"
#include "support/EngineTest.h"
#include "support/HookJournal.h"

#include <gmock/gmock.h>

#include <array>
#include <map>

using namespace engine;
using nlohmann::json;
using testing::ElementsAre;

namespace animator_test {

// Shared by the listeners and behaviours below, each of which notes its label and what it heard.
// The tests read the entries back as "label:what", for example "Idle:Enter", so the order of the
// list is the order of the calls.
testing_support::HookJournal journal;

/// Answers clip events by name.
class Listener : public Component {
public:
    // Tests with a single listener leave this alone and expect entries starting with "a:".
    std::string label = "a";
    void Hit() { journal.Note(label, "Hit"); }
    void Count(int n) { journal.Note(label, "Count " + std::to_string(n)); }
    void Say(std::string s) { journal.Note(label, "Say " + s); }
};

/// On a clip event, turns one animator off and on again and another one on.
class Switcher : public Component {
public:
    // Both pointers must be set before the clip reaches its Switch event, because Switch() uses
    // them without a check.
    Animator* toggle = nullptr;
    Animator* wake = nullptr;
    void Switch() {
        // Off and then on within one event: the animator ends up enabled as before, but its place
        // in the stage's order moves to the end. Swapping the two calls would leave it disabled.
        toggle->SetEnabled(false);
        toggle->SetEnabled(true);
        wake->SetEnabled(true);
    }
};

/// On a clip event, runs the animation stage once more from inside it.
class Restarter : public Component {
public:
    // The step is the same 1/60 s the test uses for its outer frames, so a nested run counts as
    // exactly one more frame when the times are added up.
    void Again() { AnimationSystem::Get().Tick(1.0f / 60); }
};

// Attached to states through the controller's JSON instead of to an object, so its label has to
// arrive as a reflected field.
class Journal : public StateBehaviour {
public:
    std::string label = "?";
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { journal.Note(label, "Enter"); }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { journal.Note(label, "Exit"); }
};

} // namespace animator_test

// Clip events name their function as a string, so the names registered here must match the
// "function" values in the test clips. Count takes the event's "int" and Say its "string"; Hit
// takes no argument.
ENGINE_REFLECT(animator_test::Listener) {
    using animator_test::Listener;
    type.Field("label", &Listener::label);
    type.Operation("Hit", &Listener::Hit);
    type.Operation("Count", &Listener::Count);
    type.Operation("Say", &Listener::Say);
}
ENGINE_REFLECT(animator_test::Switcher) {
    type.Operation("Switch", &animator_test::Switcher::Switch);
}
ENGINE_REFLECT(animator_test::Restarter) {
    type.Operation("Again", &animator_test::Restarter::Again);
}
// The controller JSON finds this type by its full name, "animator_test::Journal", and fills the
// label from the key of the same name. Without the field, entries could not tell one state from
// another.
ENGINE_REFLECT(animator_test::Journal) {
    type.Field("label", &animator_test::Journal::label);
}

namespace {

using animator_test::journal;
using animator_test::Listener;

// A clip that slides "Bone" along x from `from` to `to`, with optional events.
json Slide(float length, bool loop, float from, float to, json events = json::array()) {
    // Two keys, at 0 and at `length`. With `from` equal to `to` the bone stands still, so its x
    // tells which clip is playing: Slide(1, true, 1, 1) keeps it at 1 throughout.
    return {{"length", length},
            {"loop", loop},
            {"curves", {{{"bone", "Bone"}, {"position", {{0, from, 0, 0}, {length, to, 0, 0}}}}}},
            {"events", events}};
}

// A state takes a list of behaviours, so even a single one is wrapped in an array.
json Behaviour(const std::string& label) {
    return json::array({{{"type", "animator_test::Journal"}, {"label", label}}});
}

class AnimatorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The journal is a global that outlives each test, so entries of the previous test must go
        // before the next one compares the whole list.
        EngineTest::SetUp();
        journal.clear();
    }

    std::shared_ptr<AnimatorController> Controller(const json& j) {
        auto c = AnimatorController::FromJson(j, "test.controller.json", ".");
        // A failed parse marks the test as failed but does not stop it; the caller then gets a
        // null controller.
        EXPECT_TRUE(c) << c.GetError().message;
        return c ? *c : nullptr;
    }

    /// An object with a "Bone" child and an animator playing `controller`.
    Animator* Make(std::shared_ptr<AnimatorController> controller) {
        // `object` follows the latest character made, and BoneX() reads from it. A test that makes
        // several characters has to keep its own pointers to the earlier ones.
        object = SceneObject::Create("Character");
        // The clips address the bone by this name, so the child must be called "Bone" for their
        // curves to move it.
        SceneObject* bone = SceneObject::Create("Bone");
        bone->transform().SetParent(&object->transform(), false);
        auto* a = object->AddComponent<Animator>();
        a->controller = std::move(controller);
        return a;
    }

    // Needs Make() to have run first: neither the object nor the child it looks up is checked.
    float BoneX() const { return object->transform().Find("Bone")->localPosition().x; }

    // Idle <-> Run on "Is Running", any state -> Kick on "Shoot", Kick back to Idle at its end.
    json Locomotion(float fade = 0) {
        // Each state holds the bone at its own x: Idle at 0, Run at 1, Kick at 2. `fade` applies
        // to the two transitions between Idle and Run; those into and out of Kick have a duration
        // of 0 and switch at once.
        return {{"parameters",
                 {{{"name", "Is Running"}, {"type", "Bool"}}, {{"name", "Shoot"}, {"type", "Trigger"}}}},
                {"layers",
                 {{{"name", "Base Layer"},
                   {"defaultState", "Idle"},
                   {"states",
                    {{{"name", "Idle"},
                      {"clip", Slide(1, true, 0, 0)},
                      {"behaviours", Behaviour("Idle")},
                      {"transitions",
                       {{{"to", "Run"},
                         {"duration", fade},
                         {"conditions", {{{"parameter", "Is Running"}, {"mode", "If"}}}}}}}},
                     {{"name", "Run"},
                      {"clip", Slide(1, true, 1, 1)},
                      {"behaviours", Behaviour("Run")},
                      {"transitions",
                       {{{"to", "Idle"},
                         {"duration", fade},
                         {"conditions", {{{"parameter", "Is Running"}, {"mode", "IfNot"}}}}}}}},
                     {{"name", "Kick"},
                      {"clip", Slide(0.5f, false, 2, 2)},
                      {"behaviours", Behaviour("Kick")},
                      {"transitions", {{{"to", "Idle"}, {"exitTime", 1.0}, {"duration", 0}}}}}}},
                   {"anyState",
                    {{{"to", "Kick"},
                      {"duration", 0},
                      {"conditions", {{{"parameter", "Shoot"}, {"mode", "If"}}}}}}}}}}};
    }

    // Looks at the base layer's current state. During a cross-fade that is still the state being
    // left, while the one coming in is read through GetNextAnimatorStateInfo.
    bool In(Animator* a, const char* state) { return a->GetCurrentAnimatorStateInfo(0).IsName(state); }

    SceneObject* object = nullptr;
};

TEST_F(AnimatorTest, BoolDrivesTransitionsBothWays) {
    Animator* a = Make(Controller(Locomotion()));
    RunFrames(2);
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_FLOAT_EQ(BoneX(), 0);
    a->SetBool("Is Running", true);
    RunFrames(1);
    EXPECT_TRUE(In(a, "Run"));
    // A state answers to its short name and to its path with the layer's name in front.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Run"));
    EXPECT_FLOAT_EQ(BoneX(), 1) << "the new state's pose is written in the frame of the change";
    RunFrames(10);
    EXPECT_TRUE(In(a, "Run")) << "a bool keeps holding";
    // The setter takes the hash of the name as well as the name itself, and both reach the same
    // parameter.
    a->SetBool(Animator::StringToHash("Is Running"), false);
    RunFrames(1);
    EXPECT_TRUE(In(a, "Idle"));
}

TEST_F(AnimatorTest, TriggerSetTwiceFiresOneTransitionAndIsConsumed) {
    Animator* a = Make(Controller(Locomotion()));
    RunFrames(1);
    // Drops the Idle:Enter of the first frame, leaving just what the trigger causes.
    journal.clear();
    a->SetTrigger("Shoot");
    a->SetTrigger("Shoot");
    RunFrames(1);
    EXPECT_TRUE(In(a, "Kick"));
    EXPECT_FALSE(a->GetBool("Shoot")) << "the transition consumed the trigger";
    // The kick lasts 0.5 s, so two seconds leave ample time to return to Idle and kick again if
    // the second SetTrigger had been kept. The single Kick:Enter shows that it was not.
    RunSeconds(2);
    EXPECT_TRUE(In(a, "Idle")) << "the kick returns to idle at its end";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Kick:Enter"), 1);
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
    Animator* a = Make(Controller(Locomotion()));
    RunFrames(1);
    a->SetTrigger("Shoot");
    a->ResetTrigger("Shoot");
    // A pending trigger would have started the kick in the first of these frames, so still being
    // in Idle means the reset took it away.
    RunFrames(3);
    EXPECT_TRUE(In(a, "Idle"));
}

TEST_F(AnimatorTest, TriggerWaitsForAStateThatCanUseIt) {
    // Only Idle tests "Go": set while in Other, the trigger survives until Idle is back.
    json c = {
        {"parameters", {{{"name", "Go"}, {"type", "Trigger"}}, {{"name", "Back"}, {"type", "Bool"}}}},
        {"layers",
         {{{"states",
            {{{"name", "Other"},
              {"clip", Slide(1, true, 0, 0)},
              {"transitions",
               {{{"to", "Idle"}, {"duration", 0}, {"conditions", {{{"parameter", "Back"}}}}}}}},
             {{"name", "Idle"},
              {"clip", Slide(1, true, 0, 0)},
              {"transitions", {{{"to", "Done"}, {"duration", 0}, {"conditions", {{{"parameter", "Go"}}}}}}}},
             {{"name", "Done"}, {"clip", Slide(1, true, 0, 0)}}}}}}}};
    // With no defaultState given, the first state listed is where the layer starts, here Other.
    // The conditions leave out their mode and hold when the parameter is set.
    Animator* a = Make(Controller(c));
    a->SetTrigger("Go");
    RunFrames(5);
    EXPECT_TRUE(In(a, "Other"));
    EXPECT_TRUE(a->GetBool("Go"));
    // Back leads from Other to Idle, and the trigger that has been waiting since before the first
    // frame then leads from Idle to Done. Two frames give each change a frame of its own.
    a->SetBool("Back", true);
    RunFrames(2);
    EXPECT_TRUE(In(a, "Done"));
    EXPECT_FALSE(a->GetBool("Go"));
}

TEST_F(AnimatorTest, BehavioursHearEnterThenExitOnAChange) {
    Animator* a = Make(Controller(Locomotion()));
    RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("Idle:Enter"));
    journal.clear();
    a->SetBool("Is Running", true);
    RunFrames(1);
    // The new state is entered before the old one is left, so a behaviour's exit runs when its
    // successor's enter has already happened.
    EXPECT_THAT(journal, ElementsAre("Run:Enter", "Idle:Exit"));
}

TEST_F(AnimatorTest, CrossFadeEntersAtItsStartAndLeavesAtItsEnd) {
    Animator* a = Make(Controller(Locomotion(0.5f)));
    RunFrames(1);
    journal.clear();
    a->SetBool("Is Running", true);
    RunFrames(1);
    // There is no Idle:Exit yet: Idle still contributes to the pose and is left when the fade is
    // over.
    EXPECT_THAT(journal, ElementsAre("Run:Enter"));
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
    // Half of the 0.5 s fade. Idle holds x at 0 and Run at 1, so an even mix gives 0.5; the
    // tolerance of 0.05 of the fade is 0.025 s.
    RunSeconds(0.25);
    EXPECT_NEAR(BoneX(), 0.5f, 0.05f) << "halfway through the fade the poses mix evenly";
    // Together with the 0.25 s before, this makes 0.55 s, just past the end of the fade.
    RunSeconds(0.3);
    EXPECT_THAT(journal, ElementsAre("Run:Enter", "Idle:Exit"));
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(In(a, "Run"));
    EXPECT_FLOAT_EQ(BoneX(), 1);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheEndOfANonLoopingState) {
    Animator* a = Make(Controller(Locomotion()));
    a->Play("Kick");
    // 0.4 s into a 0.5 s clip is a normalized time of 0.8. The exit time of 1.0 is not reached
    // until a further 0.1 s has passed, which the next 0.15 s covers.
    RunSeconds(0.4);
    EXPECT_TRUE(In(a, "Kick"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.8f, 0.04f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, 0.5f, 1e-6f);
    RunSeconds(0.15);
    EXPECT_TRUE(In(a, "Idle"));
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndDropsATransition) {
    Animator* a = Make(Controller(Locomotion(1.0f)));
    RunFrames(1);
    a->SetBool("Is Running", true);
    RunFrames(2);
    // Everything below depends on a fade being under way, so the test stops here if there is none.
    ASSERT_TRUE(a->IsInTransition(0));
    journal.clear();
    a->Play("Kick", 0, 0.5f);
    // The state queries change as soon as Play returns, before any frame runs. The behaviours hear
    // of it in the next frame.
    EXPECT_TRUE(In(a, "Kick"));
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    RunFrames(1);
    // Both ends of the dropped fade were active, so both are left, after the new state has been
    // entered.
    EXPECT_THAT(journal, ElementsAre("Kick:Enter", "Idle:Exit", "Run:Exit"));
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOnce) {
    Animator* a = Make(Controller(Locomotion()));
    a->SetBool("Is Runing", true);
    a->SetBool("Is Runing", true);
    a->SetFloat("Is Running", 1.0f); // a bool, not a number
    a->Play("Dance");
    // Four calls, three warnings: the second use of the same unknown name adds nothing, while the
    // wrong type and the unknown state each count once.
    EXPECT_EQ(rec.CountLogs(LogLevel::Warning), 3);
    EXPECT_TRUE(rec.Logged("no parameter \"Is Runing\""));
    EXPECT_TRUE(rec.Logged("\"Is Running\" is of another type"));
    EXPECT_TRUE(rec.Logged("no state \"Dance\""));
    // The number sent to a bool parameter was refused, so the value is still the one it started
    // with.
    EXPECT_FALSE(a->GetBool("Is Running"));
}

TEST_F(AnimatorTest, NumericParametersTakeEitherSetter) {
    json c = {{"parameters", {{{"name", "Number"}, {"type", "Int"}}, {{"name", "Blend"}, {"type", "Float"}}}},
              {"layers", {{{"states", {{{"name", "A"}}}}}}}};
    Animator* a = Make(Controller(c));
    a->SetFloat("Number", 2.0f);
    EXPECT_EQ(a->GetInteger("Number"), 2);
    // 2.0 gives 2 whether the value is rounded or cut off; 2.6 tells the two apart.
    a->SetFloat("Number", 2.6f);
    EXPECT_EQ(a->GetInteger("Number"), 3) << "an int parameter rounds";
    a->SetInteger("Blend", 4);
    EXPECT_FLOAT_EQ(a->GetFloat(Animator::StringToHash("Blend")), 4.0f);
    EXPECT_EQ(rec.CountLogs(LogLevel::Warning), 0);
}

TEST_F(AnimatorTest, BlendTreeMixesItsChildrenByTheParameter) {
    json c = {{"parameters", {{{"name", "Direction"}, {"type", "Float"}}}},
              {"layers",
               {{{"states",
                  {{{"name", "Steps"},
                    {"blendTree",
                     {{"parameter", "Direction"},
                      {"children",
                       {{{"clip", Slide(1, true, -1, -1)}, {"threshold", -1}},
                        {{"clip", Slide(1, true, 0, 0)}, {"threshold", 0}},
                        {{"clip", Slide(2, true, 1, 1)}, {"threshold", 1}}}}}}}}}}}}};
    Animator* a = Make(Controller(c));
    struct Case {
        float direction, x, length;
    };
    // Weights run linearly between neighbouring thresholds, and the length is mixed like the pose.
    // At -0.25 the children at -1 and 0 weigh 0.25 and 0.75, giving x = -0.25. At 0.5 the lengths
    // 1 and 2 mix to 1.5. At 3, past the last threshold, the last child plays alone, with x = 1
    // and length 2.
    for (Case k : {Case{-1, -1, 1}, Case{-0.25f, -0.25f, 1}, Case{0.5f, 0.5f, 1.5f}, Case{3, 1, 2}}) {
        a->SetFloat("Direction", k.direction);
        RunFrames(1);
        EXPECT_NEAR(BoneX(), k.x, 1e-4f) << "direction " << k.direction;
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, k.length, 1e-4f) << "direction " << k.direction;
    }
}

// The base layer's only clip at full weight goes straight into the pose; a mask over every bone
// sends the same clip through the blend. Both give the same bits frame after frame, and a bone the
// clip leaves alone is back at rest once the cross-fade that moved it is over.
TEST_F(AnimatorTest, AClipPlayingAloneGivesTheBlendsPoseBitForBit) {
    // The last keys lie before the clip's end at 0.7 s, and position and rotation have keys at
    // different times, so the comparison also covers the stretch behind the last key and curves
    // that do not line up.
    json swing = {{"length", 0.7},
                  {"loop", true},
                  {"curves",
                   {{{"bone", "Bone"},
                     {"interpolation", "Smooth"},
                     {"position", {{0, 0, 1, 0}, {0.3, 0.25, 1.1, -0.2}, {0.5, -0.1, 0.9, 0.3}}}},
                    {{"bone", "Bone"},
                     {"interpolation", "Smooth"},
                     {"euler", {{0, 10, 20, 30}, {0.35, -40, 170, 5}, {0.6, 80, -150, -60}}}}}}};
    // Moves Spare and leaves Bone alone, just as swing does the opposite. Each clip therefore
    // leaves one bone to its rest pose.
    json lean = {{"length", 1}, {"curves", {{{"bone", "Spare"}, {"euler", {{0, 0, 0, 45}, {1, 0, 0, 90}}}}}}};
    json blend = {{"parameter", "Side"},
                  {"children", {{{"clip", lean}, {"threshold", 0}}, {{"clip", swing}, {"threshold", 1}}}}};
    struct Case {
        const char* name;
        json state;
        float side;
    };
    // The side picks the weights of the blend tree: at 1 swing has all of it, at 0.4 lean has 0.6
    // and swing 0.4. The plain clip state has no blend tree, so its side has no effect.
    const Case cases[] = {{"clip", {{"name", "Play"}, {"clip", swing}}, 0},
                          {"blend on a child", {{"name", "Play"}, {"blendTree", blend}}, 1},
                          {"blend between", {{"name", "Play"}, {"blendTree", blend}}, 0.4f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::array<Transform*, 2> bone{}, spare{};
        std::array<Animator*, 2> animator{};
        // Builds the same character twice, differing just in the mask, and lets both run side by
        // side so that each frame can be compared directly.
        for (int masked = 0; masked < 2; ++masked) {
            json layer = {{"states",
                           {{{"name", "Lean"},
                             {"clip", lean},
                             {"transitions",
                              {{{"to", "Play"},
                                {"duration", 0.2},
                                {"conditions", {{{"parameter", "Go"}, {"mode", "If"}}}}}}}},
                            k.state}}};
            // Lists both bones, so the mask shuts nothing out and the pose must not change because
            // of it.
            if (masked) layer["mask"] = {"Bone", "Spare"};
            json c = {{"parameters",
                       {{{"name", "Go"}, {"type", "Trigger"}}, {{"name", "Side"}, {"type", "Float"}}}},
                      {"layers", {layer}}};
            SceneObject* o = SceneObject::Create(masked ? "Masked" : "Alone");
            SceneObject* b = SceneObject::Create("Bone");
            SceneObject* sp = SceneObject::Create("Spare");
            b->transform().SetParent(&o->transform(), false);
            sp->transform().SetParent(&o->transform(), false);
            // Rest turns the far way round, so the keys are brought into its hemisphere.
            b->transform().SetLocalRotation(Quaternion(0.1f, -0.6f, 0.2f, -0.77f));
            sp->transform().SetLocalRotation(Quaternion::Euler(0, 30, 0));
            auto* a = o->AddComponent<Animator>();
            a->controller = Controller(c);
            a->SetFloat("Side", k.side);
            // Set before the first frame, so both characters start the fade from Lean to Play in
            // step.
            a->SetTrigger("Go");
            bone[static_cast<size_t>(masked)] = &b->transform();
            spare[static_cast<size_t>(masked)] = &sp->transform();
            animator[static_cast<size_t>(masked)] = a;
        }
        // Taken before any frame has run, while the bone still has the rotation it was given by
        // hand.
        const Quaternion spareRest = spare[0]->localRotation();
        // 40 frames of 1/61 s are about 0.66 s. The first 0.2 s compare the cross-fade, the rest
        // the state playing alone.
        for (int f = 0; f < 40; ++f) {
            RunFrames(1, 1.0 / 61.0);
            const Vector3 p0 = bone[0]->localPosition(), p1 = bone[1]->localPosition();
            const Quaternion r0 = bone[0]->localRotation(), r1 = bone[1]->localRotation();
            const Quaternion s0 = spare[0]->localRotation(), s1 = spare[1]->localRotation();
            // Exact equality is intended: a tolerance would hide a difference in how the two
            // routes do their arithmetic. The first frame that differs ends the test.
            ASSERT_TRUE(p0.x == p1.x && p0.y == p1.y && p0.z == p1.z) << "frame " << f;
            ASSERT_TRUE(r0.x == r1.x && r0.y == r1.y && r0.z == r1.z && r0.w == r1.w) << "frame " << f;
            ASSERT_TRUE(s0.x == s1.x && s0.y == s1.y && s0.z == s1.z && s0.w == s1.w) << "frame " << f;
        }
        EXPECT_FALSE(animator[0]->IsInTransition(0));
        // With these sides lean has no weight once the fade is over, so Spare must be back at
        // rest. At 0.4 lean still turns it, and the check would not hold.
        if (k.side == 1 || k.side == 0) {
            const Quaternion s = spare[0]->localRotation();
            EXPECT_NEAR(s.x, spareRest.x, 1e-6f);
            EXPECT_NEAR(s.y, spareRest.y, 1e-6f);
            EXPECT_NEAR(s.z, spareRest.z, 1e-6f);
            EXPECT_NEAR(s.w, spareRest.w, 1e-6f);
        }
    }
}

// A clip that turns a bone the other clips also move goes on alone from the rest position, even
// though it moves that very bone.
TEST_F(AnimatorTest, AClipThatOnlyTurnsABoneLeavesItsPositionAtRest) {
    // Keeps x between 2 and 3, far from the rest position of 0, so a position left over from this
    // clip would show clearly.
    json both = {{"length", 1},
                 {"loop", true},
                 {"curves",
                  {{{"bone", "Bone"}, {"position", {{0, 2, 0, 0}, {1, 3, 0, 0}}}},
                   {{"bone", "Bone"}, {"euler", {{0, 0, 40, 0}, {1, 0, 80, 0}}}}}}};
    json turn = {{"length", 1},
                 {"loop", true},
                 {"curves", {{{"bone", "Bone"}, {"euler", {{0, 0, 10, 0}, {1, 0, 20, 0}}}}}}};
    json c = {{"parameters", {{{"name", "Go"}, {"type", "Trigger"}}}},
              {"layers",
               {{{"states",
                  {{{"name", "Both"},
                    {"clip", both},
                    {"transitions",
                     {{{"to", "Turn"},
                       {"duration", 0.1},
                       {"conditions", {{{"parameter", "Go"}, {"mode", "If"}}}}}}}},
                   {{"name", "Turn"}, {"clip", turn}}}}}}}};
    Animator* a = Make(Controller(c));
    RunFrames(3);
    EXPECT_GT(BoneX(), 1.9f);
    a->SetTrigger("Go");
    // Ten frames are enough for the 0.1 s fade to finish; the assertion below makes sure of it
    // before the position is checked.
    RunFrames(10);
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Turn"));
    EXPECT_EQ(BoneX(), 0) << "back at rest";
}

TEST_F(AnimatorTest, UpperLayerOverridesOnlyItsMaskByItsWeight) {
    // Base slides both bones to 1; the arms layer holds "Arm" at 3, over half its weight.
    json twoBones = {{"length", 1},
                     {"curves",
                      {{{"bone", "Bone"}, {"position", {{0, 1, 0, 0}}}},
                       {{"bone", "Arm"}, {"position", {{0, 1, 0, 0}}}}}}};
    json arms = {{"length", 1},
                 {"curves",
                  {{{"bone", "Bone"}, {"position", {{0, 3, 0, 0}}}},
                   {{"bone", "Arm"}, {"position", {{0, 3, 0, 0}}}}}}};
    json c = {{"layers",
               {{{"states", {{{"name", "Base"}, {"clip", twoBones}}}}},
                {{"name", "Arms"},
                 {"weight", 0.5},
                 {"mask", {"Arm"}},
                 {"states", {{{"name", "Hold"}, {"clip", arms}}}}}}}};
    Animator* a = Make(Controller(c));
    // The arm joins the character before its first frame, so the animator finds it when it starts
    // to play.
    SceneObject* arm = SceneObject::Create("Arm");
    arm->transform().SetParent(&object->transform(), false);
    RunFrames(1);
    EXPECT_FLOAT_EQ(BoneX(), 1) << "outside the mask";
    // The base holds the arm at 1 and the upper layer at 3; at a weight of 0.5 that is 1 + 0.5 *
    // (3 - 1) = 2. At full weight, below, the upper layer replaces the base and gives 3.
    EXPECT_FLOAT_EQ(arm->transform().localPosition().x, 2);
    a->SetLayerWeight(1, 1);
    RunFrames(1);
    EXPECT_FLOAT_EQ(arm->transform().localPosition().x, 3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Arms.Hold"));
}

// --- clip events ----------------------------------------------------------------------------------

json EventController(float stateSpeed, json events, bool loop = true) {
    // The clip is 1 s long, so normalized time and seconds of clip time are the same number in the
    // event tests.
    return {{"layers",
             {{{"states",
                {{{"name", "Loop"}, {"speed", stateSpeed}, {"clip", Slide(1, loop, 0, 1, events)}}}}}}}};
}

TEST_F(AnimatorTest, EventFiresOncePerCrossingOnEveryComponent) {
    struct Case {
        float stateSpeed, animatorSpeed;
        double seconds, dt;
        int expected;
    };
    // Event at 0.25 of a 1 s loop: crossings at 0.25, 1.25, 2.25, ... seconds of clip time.
    const Case cases[] = {
        {1, 1, 3.0, 1.0 / 60, 3},     // three loops
        {0.3f, 1, 10.0, 1.0 / 60, 3}, // slow state: clip time 3.0
        {1, 0.3f, 10.0, 1.0 / 60, 3}, // slow animator
        {1, 1, 3.0, 0.3, 3},          // coarse frames that straddle the event
        {1, 1, 0.2, 1.0 / 60, 0},     // not reached yet
    };
    // Each case gets a fresh context, but the journal is a global outside it and has to be cleared
    // by hand.
    for (const Case& k : cases) {
        NewContext();
        journal.clear();
        Animator* a =
            Make(Controller(EventController(k.stateSpeed, {{{"time", 0.25}, {"function", "Hit"}}})));
        a->speed = k.animatorSpeed;
        // Two listeners of the same type on one object: the event must reach both, not stop at the
        // first that answers.
        for (std::string label : {"a", "b"})
            object->AddComponent<Listener>()->label = std::move(label);
        // With steps of 0.3 s no frame lands on the event. The steps from 0 to 0.3, 1.2 to 1.5 and
        // 2.1 to 2.4 jump over 0.25, 1.25 and 2.25, which makes the three hits expected.
        RunSeconds(k.seconds, k.dt);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:Hit"), k.expected)
            << "speed " << k.stateSpeed << " x " << k.animatorSpeed << ", dt " << k.dt;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:Hit"), k.expected);
    }
}

TEST_F(AnimatorTest, OneLongStepAcrossLoopsRaisesEachCrossingInOrder) {
    Animator* a =
        Make(Controller(EventController(1, {{{"time", 0.2}, {"function", "Count"}, {"int", 1}},
                                            {{"time", 0.7}, {"function", "Say"}, {"string", "x"}}})));
    object->AddComponent<Listener>();
    // Calling Update directly gives steps of an exact size; this one stops short of the first
    // event.
    a->Update(0.1f);
    a->Update(2.0f); // 0.1 -> 2.1: crosses 0.2, 0.7, 1.2, 1.7
    EXPECT_THAT(journal, ElementsAre("a:Count 1", "a:Say x", "a:Count 1", "a:Say x"));
}

TEST_F(AnimatorTest, EventsAtTheStartAndEndOfAClipFireOnce) {
    Animator* a = Make(Controller(EventController(
        1,
        {{{"time", 0}, {"function", "Count"}, {"int", 0}}, {{"time", 1}, {"function", "Count"}, {"int", 1}}},
        false)));
    object->AddComponent<Listener>();
    // Two seconds longer than the clip. The event at 0 fires although the clip starts right on it,
    // and the one at 1 does not fire again while the time runs on.
    RunSeconds(3);
    EXPECT_THAT(journal, ElementsAre("a:Count 0", "a:Count 1"));
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.9f) << "time keeps counting past the end";
}

TEST_F(AnimatorTest, TheStateBeingLeftRaisesNoEvents) {
    json c = {
        {"parameters", {{{"name", "Go"}, {"type", "Trigger"}}}},
        {"layers",
         {{{"states",
            {{{"name", "Idle"},
              {"clip", Slide(1, true, 0, 0, {{{"time", 0.5}, {"function", "Count"}, {"int", 1}}})},
              {"transitions", {{{"to", "Run"}, {"duration", 1.0}, {"conditions", {{{"parameter", "Go"}}}}}}}},
             {{"name", "Run"},
              {"clip", Slide(1, true, 0, 0, {{{"time", 0.1}, {"function", "Count"}, {"int", 2}}})}}}}}}}};
    Animator* a = Make(Controller(c));
    object->AddComponent<Listener>();
    a->Update(0.4f);
    a->SetTrigger("Go");
    // A step of zero lets the trigger start the fade without moving the time on, so Idle is still
    // at 0.4, before its event.
    a->Update(0.0f);
    ASSERT_TRUE(a->IsInTransition(0));
    for (int i = 0; i < 10; ++i)
        a->Update(0.05f); // Idle passes 0.5 while fading out; Run passes 0.1 while fading in
    // The ten steps add 0.5 s: Idle goes from 0.4 to 0.9 and Run from 0 to 0.5, so each passes its
    // event. The fade takes 1 s and is still going on, yet just Run's event is heard.
    EXPECT_THAT(journal, ElementsAre("a:Count 2"));
}

TEST_F(AnimatorTest, DisabledOrFrozenAnimatorRaisesNoEventsAndHoldsItsTime) {
    Animator* a = Make(Controller(EventController(1, {{{"time", 0.5}, {"function", "Hit"}}})));
    object->AddComponent<Listener>();
    // Stops halfway to the event at 0.5, so any time that slipped through while disabled or frozen
    // would soon raise it.
    RunSeconds(0.25);
    const float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    a->SetEnabled(false);
    RunSeconds(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
    a->SetEnabled(true);
    a->speed = 0;
    RunSeconds(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
    a->speed = 1;
    // Goes on from about 0.25 to 0.75 and passes the event once. The four seconds spent disabled
    // and frozen are not made up for.
    RunSeconds(0.5);
    EXPECT_THAT(journal, ElementsAre("a:Hit"));
}

// The animation stage runs the animators enabled when it began, in the order they were enabled:
// one enabled by an event waits for the next frame, and one turned off and on again goes last.
TEST_F(AnimatorTest, AnimatorsSwitchedByAnEventKeepTheStagesOrder) {
    std::map<std::string, Animator*> animators;
    for (const char* name : {"a", "b", "c", "d"}) {
        json events = {{{"time", 0.5}, {"function", "Hit"}}};
        // Added behind the event at 0.5 although it comes earlier in the clip: the list in the
        // JSON need not be in order of time.
        if (std::string(name) == "a") events.push_back({{"time", 0.25}, {"function", "Switch"}});
        SceneObject* o = SceneObject::Create(name);
        auto* a = o->AddComponent<Animator>();
        a->controller = Controller(EventController(1, events));
        o->AddComponent<Listener>()->label = name;
        animators[name] = a;
    }
    // Turned off before the first frame, so its time stays at 0 until the event in "a" enables it.
    animators["d"]->SetEnabled(false);
    auto* s = animators["a"]->sceneObject().AddComponent<animator_test::Switcher>();
    s->toggle = animators["b"];
    s->wake = animators["d"];
    const float dt = 1.0f / 60;
    // Runs frame by frame until the Switch event at 0.25 has enabled "d", and so stops at the end
    // of that very frame.
    while (animators["d"]->GetCurrentAnimatorStateInfo(0).normalizedTime == 0 && !animators["d"]->IsEnabled())
        RunFrames(1, dt);
    // The frame that woke "d" did not run it.
    EXPECT_EQ(animators["d"]->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    const float b = animators["b"]->GetCurrentAnimatorStateInfo(0).normalizedTime;
    EXPECT_FLOAT_EQ(b, animators["a"]->GetCurrentAnimatorStateInfo(0).normalizedTime)
        << "b ran in that frame";
    RunFrames(1, dt);
    EXPECT_FLOAT_EQ(animators["d"]->GetCurrentAnimatorStateInfo(0).normalizedTime, dt);
    // Takes a, b and c past 0.5, while d, which started about 0.25 s later, has not got there and
    // is missing from the journal. b comes after c because it was enabled again last.
    RunSeconds(0.3, dt);
    EXPECT_THAT(journal, ElementsAre("a:Hit", "c:Hit", "b:Hit"));
}

// An event that runs the stage again from inside it: every animator goes one step further, the
// outer run carries on over its own list, and the order stays.
TEST_F(AnimatorTest, AStageRunFromInsideItselfStepsEveryAnimatorOnceMore) {
    std::map<std::string, Animator*> animators;
    for (const char* name : {"a", "b"}) {
        json events = {{{"time", 0.5}, {"function", "Hit"}}};
        // Only "a" raises the nested run, and it carries the Restarter that answers it. "b" is
        // stepped once by the nested run and once by the outer one.
        if (std::string(name) == "a") events.push_back({{"time", 0.25}, {"function", "Again"}});
        SceneObject* o = SceneObject::Create(name);
        auto* a = o->AddComponent<Animator>();
        a->controller = Controller(EventController(1, events));
        o->AddComponent<Listener>()->label = name;
        if (std::string(name) == "a") o->AddComponent<animator_test::Restarter>();
        animators[name] = a;
    }
    RunFrames(15, 1.0 / 60); // the 15th frame reaches 0.25
    // 15 outer frames and one nested run make 16 steps. A higher number would mean that the nested
    // step raised the same event again, a lower one that an animator was passed over.
    for (const char* name : {"a", "b"})
        EXPECT_NEAR(animators[name]->GetCurrentAnimatorStateInfo(0).normalizedTime, 16.0f / 60, 1e-5f)
            << name;
    // 36 steps in all bring both to 0.6, past the event at 0.5, which each raises once and in the
    // original order.
    RunFrames(20, 1.0 / 60);
    EXPECT_THAT(journal, ElementsAre("a:Hit", "b:Hit"));
    // Running the stage inside itself neither lost an animator from its list nor entered one
    // twice.
    EXPECT_EQ(AnimationSystem::Get().count(), 2u);
}

TEST_F(AnimatorTest, EventWithoutReceiverIsReportedOnce) {
    Make(Controller(EventController(1, {{{"time", 0.5}, {"function", "Nobody"}}})));
    // Three seconds cross the event at 0.5, 1.5 and 2.5, but the missing receiver is reported for
    // the first crossing alone.
    RunSeconds(3);
    EXPECT_EQ(rec.CountLogs(LogLevel::Warning), 1);
    EXPECT_TRUE(rec.Logged("clip event \"Nobody\" has no receiver"));
}

} // namespace
