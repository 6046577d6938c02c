// The component life cycle every game type relies on: creation, enable, start, frame hooks,
// deferred starts, destruction at the end of the frame, instantiation and survival across loads.
#include "engine/core/Paths.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "support/EngineTest.h"
#include "support/HookJournal.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::ElementsAre;

namespace lifecycle_test {

// One list for all Probes, so the order between components shows as well as the order within one.
// Entries read label:hook, such as a:Start.
testing_support::HookJournal journal;

class Probe : public Component {
public:
    std::string label = "p";
    bool spawnOnUpdate = false;
    std::shared_ptr<Template> spawn;
    Ref<SceneObject> other;

    void Note(const char* hook) { journal.Note(label, hook); }
    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnStart() override { Note("Start"); }
    void OnUpdate() override {
        Note("Update");
        if (spawnOnUpdate && spawn) {
            // Cleared before the copy is made, so one request gives one copy however many frames
            // follow.
            spawnOnUpdate = false;
            Instantiate(*spawn);
            // Written once Instantiate has returned: hooks noted before this mark ran inside the
            // call.
            journal.push_back("spawned");
        }
    }
    void OnAfterUpdate() override { Note("AfterUpdate"); }
    void OnPhysicsStep() override { Note("Physics"); }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }
};

/// A singleton the usual way: the first live one is Instance, a later duplicate removes itself.
class Single : public Component {
public:
    // Static, so it outlives the scene and the test. It tests false once its object is gone, which
    // lets the first Single of a reloaded scene take over.
    static inline Ref<Single> Instance;
    int generation = 0;
    void OnCreate() override {
        if (Instance && Instance.Get() != this) {
            // The duplicate stays until the end of the frame. Returning here keeps Instance on the
            // first one in the meantime.
            Destroy(this);
            return;
        }
        Instance = this;
    }
};

} // namespace lifecycle_test

ENGINE_REFLECT(lifecycle_test::Probe) {
    type.Field("label", &lifecycle_test::Probe::label);
    type.Field("spawnOnUpdate", &lifecycle_test::Probe::spawnOnUpdate);
    type.Field("spawn", &lifecycle_test::Probe::spawn);
    type.Field("other", &lifecycle_test::Probe::other);
}
ENGINE_REFLECT(lifecycle_test::Single) {
    type.Field("generation", &lifecycle_test::Single::generation);
}

namespace {
using lifecycle_test::journal;
using lifecycle_test::Probe;

class Lifecycle : public testing_support::EngineTest {
protected:
    // The asset root is set before the build index is reloaded, so that scene names are looked up
    // among the fixtures. The journal is emptied because it is shared between tests.
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
        Paths::SetAssetRoot(FixturePath("assets"));
        SceneManager::ReloadBuildIndex();
    }
};

TEST_F(Lifecycle, SceneObjectsRunHooksInContractOrder) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("Lifecycle"));
    // Loading creates and enables every object (disabled components are created but not enabled).
    EXPECT_THAT(journal, ElementsAre("a:Create", "a:Enable", "b:Create", "b:Enable", "off:Create"));
    journal.clear();
    RunFrames(1, 0.02); // exactly one physics step
    // Each hook runs for both components before the next hook begins, so b has started before a
    // sees its first physics step. The disabled component has no entry.
    EXPECT_THAT(journal, ElementsAre("a:Start", "b:Start", "a:Physics", "b:Physics", "a:Update", "b:Update",
                                     "a:AfterUpdate", "b:AfterUpdate"));
}

TEST_F(Lifecycle, InstantiatedDuringFrameStartsBeforeNextPhysicsStep) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("Lifecycle"));
    auto a = World::Get().Find("A")->GetComponent<Probe>();
    std::string err;
    a->spawn = Assets::Load<Template>("templates/Probe.template.json", &err);
    ASSERT_TRUE(a->spawn) << err;
    // Gets the scene's own starts out of the way, so that they do not mix with those of the copy.
    RunFrames(1, 0.02);
    journal.clear();
    a->spawnOnUpdate = true;
    RunFrames(1, 0.02);
    // The copy is created and enabled inside Instantiate and starts at the next flush.
    auto pos = std::find(journal.begin(), journal.end(), "spawned");
    // Must stop here if the mark is missing, since the next two lines step back from it.
    ASSERT_NE(pos, journal.end());
    EXPECT_EQ(*(pos - 2), "t:Create");
    EXPECT_EQ(*(pos - 1), "t:Enable");
    // The copy was made during the update, after this frame's starts had run, so its own start has
    // to wait a frame.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "t:Start"), 0);
    journal.clear();
    RunFrames(1, 0.02);
    EXPECT_EQ(journal.front(), "t:Start") << "pending starts run before the frame's physics steps";
    EXPECT_EQ(journal[1], "a:Physics");
}

TEST_F(Lifecycle, StartWaitsForFirstEnable) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("Lifecycle"));
    RunFrames(3, 0.02);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "off:Start"), 0);
    auto off = World::Get().Find("Off")->GetComponent<Probe>();
    journal.clear();
    off->SetEnabled(true);
    EXPECT_THAT(journal, ElementsAre("off:Enable"));
    RunFrames(1, 0.02);
    // Entry 0 is the enable from above, so the start is the first hook of the frame.
    EXPECT_EQ(journal[1], "off:Start");
    journal.clear();
    // Off and on again must not put the component back among the pending starts.
    off->SetEnabled(false);
    off->SetEnabled(true);
    RunFrames(1, 0.02);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "off:Start"), 0) << "start runs once";
}

TEST_F(Lifecycle, InactiveObjectCreatesOnFirstActivation) {
    auto* o = SceneObject::Create("X");
    o->SetActive(false);
    // Added to an inactive object, so no hook has run when the label is set and even the first
    // entry reads x.
    auto* p = o->AddComponent<Probe>();
    p->label = "x";
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("x:Create", "x:Enable"));
    o->SetActive(false);
    EXPECT_EQ(journal.back(), "x:Disable");
}

TEST_F(Lifecycle, DestructionAtEndOfFrameAndHandlesTestFalse) {
    auto* o = SceneObject::Create("Victim");
    auto* child = SceneObject::Create("Child");
    child->transform().SetParent(&o->transform());
    auto* p = o->AddComponent<Probe>();
    p->label = "v";
    auto* pc = child->AddComponent<Probe>();
    pc->label = "c";
    // Handles are taken before the destroy, because the raw pointers dangle once the frame ends
    // and only a Ref can still be asked.
    Ref<SceneObject> ro(o), rc(child);
    Ref<Probe> rp(p);
    // Gets creation, start and a first update over with, so the journal below holds only what the
    // destroy causes.
    RunFrames(1);
    journal.clear();
    Destroy(o);
    EXPECT_TRUE(ro) << "still there until the end of the frame";
    RunFrames(1);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc) << "children go with their parent";
    EXPECT_FALSE(rp);
    // No more frame hooks after the destroy request; disable and destroy hooks ran.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "v:Update"), 0);
    // The parent's component goes through both hooks before the child's begins; it is not all
    // disables and then all destroys.
    EXPECT_THAT(journal, ElementsAre("v:Disable", "v:Destroy", "c:Disable", "c:Destroy"));
}

TEST_F(Lifecycle, DelayedDestructionWaitsScaledTime) {
    auto* o = SceneObject::Create("Later");
    Ref<SceneObject> r(o);
    Destroy(o, 1.0f);
    RunSeconds(0.9);
    EXPECT_TRUE(r);
    Time::SetTimeScale(0.0f);
    // 120 frames would be two seconds at normal scale, far more than the 0.1 s still left. With
    // scale 0 none of it counts, and the later 0.2 s finishes the delay.
    RunFrames(120);
    EXPECT_TRUE(r) << "scaled delay does not pass while time is stopped";
    Time::SetTimeScale(1.0f);
    RunSeconds(0.2);
    EXPECT_FALSE(r);
}

TEST_F(Lifecycle, ImmediateComponentDestruction) {
    auto* o = SceneObject::Create("O");
    auto* p = o->AddComponent<Probe>();
    Ref<Probe> rp(p);
    journal.clear();
    DestroyImmediate(p);
    EXPECT_FALSE(rp);
    // Both hooks ran inside the call, with no frame in between, and the handle was false as soon
    // as it returned.
    EXPECT_THAT(journal, ElementsAre("p:Disable", "p:Destroy"));
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    // Goes on past the end of the frame, where the removed component leaves the object's list, and
    // through one more frame without it.
    RunFrames(2);
}

TEST_F(Lifecycle, LaterDuplicateRemovesItselfAcrossReload) {
    using lifecycle_test::Single;
    ASSERT_TRUE(SceneManager::LoadFirstScene("Singletons"));
    // The duplicate asked for its removal in OnCreate, and that takes effect only at the end of a
    // frame.
    RunFrames(1);
    // The scene holds two; the first is Instance, the second removed itself.
    EXPECT_EQ(FindObjectsOfType<Single>().size(), 1u);
    // A handle of its own, as Instance will point at another object after the reload.
    Ref<Single> first = Single::Instance;
    ASSERT_TRUE(first);
    // The default is 0 and nothing in the code changes it, so 1 can only have come with the scene.
    // It tells which of the two Singles stayed.
    EXPECT_EQ(first->generation, 1);
    SceneManager::LoadScene("Singletons");
    RunFrames(1);
    // The old instance went with its scene, so the reloaded first one takes over.
    EXPECT_FALSE(first);
    ASSERT_TRUE(Single::Instance);
    EXPECT_EQ(FindObjectsOfType<Single>().size(), 1u);
    // Leaves nothing in the static for the next test to find.
    Single::Instance.Reset();
}

TEST_F(Lifecycle, InstantiateCopiesDeeplyAndRemapsInternalReferences) {
    auto* root = SceneObject::Create("Root");
    auto* kid = SceneObject::Create("Kid");
    kid->transform().SetParent(&root->transform());
    kid->transform().SetLocalPosition({1, 2, 3});
    auto* outside = SceneObject::Create("Outside");
    auto* p = root->AddComponent<Probe>();
    p->label = "orig";
    // The two kinds of reference to tell apart: root points at its own child, and the child below
    // points at an object that is not copied.
    p->other = kid;
    auto* q = kid->AddComponent<Probe>();
    q->other = outside;
    SceneObject* copy = Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    auto* cp = copy->GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->label, "orig");
    // Checked before GetChild(0), which needs a child to be there.
    ASSERT_EQ(copy->transform().childCount(), 1);
    SceneObject& copyKid = copy->transform().GetChild(0)->sceneObject();
    EXPECT_EQ(cp->other.Get(), &copyKid) << "inside reference points into the copy";
    EXPECT_EQ(copyKid.GetComponent<Probe>()->other.Get(), outside) << "outside reference kept";
    EXPECT_EQ(copyKid.transform().localPosition(), Vector3(1, 2, 3));
}

TEST_F(Lifecycle, SingleLoadKeepsPersistentScene) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("Lifecycle"));
    auto* keeper = SceneObject::Create("Keeper");
    // Moves the object out of the Lifecycle scene, so unloading that scene does not take it along.
    DontDestroyOnLoad(keeper);
    Ref<SceneObject> rk(keeper);
    Ref<SceneObject> ra(World::Get().Find("A"));
    SceneManager::LoadScene("Singletons");
    EXPECT_TRUE(ra) << "single loads happen at the start of the next frame";
    RunFrames(1);
    EXPECT_FALSE(ra);
    EXPECT_TRUE(rk);
    // The keeper is still alive, yet the count is one: the scene that holds persistent objects is
    // not included.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Singletons");
    lifecycle_test::Single::Instance.Reset();
}

TEST_F(Lifecycle, AdditiveLoadMergeAndUnload) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("Lifecycle"));
    auto op = SceneManager::LoadSceneAsync("Singletons", LoadSceneMode::Additive);
    int frames = 0;
    // The limit of 10 frames makes a load that never finishes fail the check below instead of
    // hanging the test run.
    while (!op->IsDone() && frames < 10) {
        RunFrames(1);
        ++frames;
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_GE(frames, 2) << "an additive load completes over frames";
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    SceneManager::MergeScenes(SceneManager::GetSceneByName("Singletons"),
                              SceneManager::GetSceneByName("Lifecycle"));
    // Merging empties the first scene into the second and then drops it. Its objects live on, as
    // the search for a Single shows.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(World::Get().FindObjectOfType<lifecycle_test::Single>(), nullptr);
    // The name is free again after the merge, so the same scene can be loaded a second time and
    // then unloaded by name.
    auto op2 = SceneManager::LoadSceneAsync("Singletons", LoadSceneMode::Additive);
    RunFrames(3);
    ASSERT_TRUE(op2->IsDone());
    auto un = SceneManager::UnloadSceneAsync("Singletons");
    RunFrames(1);
    EXPECT_TRUE(un->IsDone());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // The one left is the scene that was merged into, so the unload by name did not touch it.
    EXPECT_EQ(SceneManager::GetSceneAt(0)->name(), "Lifecycle");
    auto scenes = rec.TraceOf("scene");
    std::vector<std::string> ops;
    for (auto& s : scenes)
        ops.push_back(s["op"].get<std::string>() + " " + s["name"].get<std::string>());
    // There is one active entry, from the first load: additive loads do not change the active
    // scene. The order also shows that the merge leaves no unload entry of its own.
    EXPECT_THAT(ops, ElementsAre("load Lifecycle", "active Lifecycle", "load Singletons", "merge Singletons",
                                 "load Singletons", "unload Singletons"));
    lifecycle_test::Single::Instance.Reset();
}

TEST_F(Lifecycle, MissingSceneFailsTheOperationWithoutHanging) {
    // A missing scene still gives an operation, and one that finishes. Code that waits for IsDone
    // gets through, and has to ask succeeded to learn of the failure.
    auto op = SceneManager::LoadSceneAsync("No Such Scene");
    RunFrames(2);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_TRUE(rec.Logged("No Such Scene"));
}

// A hook that throws, std::exception or anything else, is logged with the object's path and the
// hook's name; the component goes on through the rest of its life cycle.
TEST_F(Lifecycle, HookExceptionIsLoggedWithPathAndHookAndTheLifeCycleGoesOn) {
    struct Thrower : Component {
        std::string throwIn;
        bool plain = false;
        std::vector<std::string>* heard = nullptr; // outlives the component
        void Hook(const char* name) {
            // Noted before the throw, so the hook that fails is in the list as well.
            heard->push_back(name);
            if (throwIn != name) return;
            // An int is not a std::exception, so a handler for that type alone would let it
            // through.
            if (plain) throw 42;
            throw std::runtime_error("boom");
        }
        void OnCreate() override { Hook("OnCreate"); }
        void OnEnable() override { Hook("OnEnable"); }
        void OnStart() override { Hook("OnStart"); }
        void OnUpdate() override { Hook("OnUpdate"); }
        void OnDisable() override { Hook("OnDisable"); }
        void OnDestroy() override { Hook("OnDestroy"); }
    };
    // Six hooks with two kinds of exception make twelve runs, each with fresh objects and an empty
    // log.
    for (bool plain : {false, true})
        for (const char* hook : {"OnCreate", "OnEnable", "OnStart", "OnUpdate", "OnDisable", "OnDestroy"}) {
            SCOPED_TRACE(std::string(hook) + (plain ? " (not a std::exception)" : ""));
            rec.logs.clear();
            // Lives for one run. The component writes to it until its OnDestroy, so the object
            // must be gone before the loop body ends, which the last frame sees to.
            std::vector<std::string> heard;
            SceneObject* parent = SceneObject::Create("Stand");
            SceneObject* o = SceneObject::Create("T");
            o->transform().SetParent(&parent->transform());
            o->SetActive(false); // built, so the throwing hook is known before OnCreate
            auto* t = o->AddComponent<Thrower>();
            t->throwIn = hook;
            t->plain = plain;
            t->heard = &heard;
            o->SetActive(true);
            // Two frames give one start and two updates. The second update shows that a hook that
            // threw is called again.
            RunFrames(2);
            Destroy(parent);
            RunFrames(1);
            // The list is the same whichever hook throws: a failed OnCreate does not stop the
            // enable, nor a failed OnDisable the destroy.
            EXPECT_THAT(heard, ElementsAre("OnCreate", "OnEnable", "OnStart", "OnUpdate", "OnUpdate",
                                           "OnDisable", "OnDestroy"));
            const std::string what = plain ? "failed with an unknown exception" : "failed: boom";
            // For OnStart this reads: Thrower.OnStart failed: boom (object "Stand/T"). The path
            // starts at the parent, which is why the object has one.
            EXPECT_TRUE(rec.Logged("Thrower." + std::string(hook) + " " + what + " (object \"Stand/T\")"));
            // OnUpdate ran in two frames and threw in both; the other hooks ran once and so log
            // one error.
            EXPECT_EQ(rec.CountLogs(LogLevel::Error), std::string(hook) == "OnUpdate" ? 2 : 1);
        }
}

// The states a component passes through, and the hooks each move runs (once each).
TEST_F(Lifecycle, TheStateMachineWalksBuiltToRemoved) {
    SceneObject* o = SceneObject::Create("Walk");
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>();
    // Disabled while the object is inactive, so activation can be seen to create it without
    // enabling it.
    p->SetEnabled(false);
    EXPECT_EQ(p->lifeState(), LifeState::Built);
    o->SetActive(true);
    EXPECT_EQ(p->lifeState(), LifeState::Created);
    p->SetEnabled(true);
    EXPECT_EQ(p->lifeState(), LifeState::Enabled);
    p->SetEnabled(false); // disabled before it started: it starts on its next enable
    // Back to Created and not to Disabled, which is the state of a component that has already
    // started.
    EXPECT_EQ(p->lifeState(), LifeState::Created);
    p->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(p->lifeState(), LifeState::Started);
    o->SetActive(false);
    // Its own enabled flag is still on; the inactive object is what disables it. Activation
    // therefore brings it straight back to Started, without a second OnStart.
    EXPECT_EQ(p->lifeState(), LifeState::Disabled);
    o->SetActive(true);
    EXPECT_EQ(p->lifeState(), LifeState::Started);
    Destroy(p);
    EXPECT_EQ(p->lifeState(), LifeState::Destroying);
    // Once it is being destroyed the flag no longer runs hooks: the journal below ends with the
    // disable and enable from the object's own switch.
    p->SetEnabled(false);
    p->SetEnabled(true); // nothing comes back to life
    EXPECT_THAT(journal, ElementsAre("p:Create", "p:Enable", "p:Disable", "p:Enable", "p:Start", "p:Update",
                                     "p:AfterUpdate", "p:Disable", "p:Enable"));
    journal.clear();
    // Can still be taken after Destroy, as the component exists until the frame ends.
    Ref<Probe> ref(p);
    RunFrames(1);
    EXPECT_FALSE(ref);
    // The disable was held back until the frame's end and ran once, so the two SetEnabled calls in
    // between did not use it up.
    EXPECT_THAT(journal, ElementsAre("p:Disable", "p:Destroy"));
}

// Removing a component at once, then its object in the same frame, runs its destroy hook once.
TEST_F(Lifecycle, AComponentRemovedAtOnceIsNotDestroyedAgainWithItsObject) {
    SceneObject* o = SceneObject::Create("Twice");
    auto* p = o->AddComponent<Probe>();
    RunFrames(1);
    journal.clear();
    DestroyImmediate(p);
    // The object still lists the component when this is asked for, so its destruction meets one
    // whose hooks have already run.
    Destroy(o);
    RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("p:Disable", "p:Destroy"));
}

} // namespace

namespace {
// Removes itself while the object is still walking its components to create them.
struct SelfRemover : engine::Component {
    void OnCreate() override { engine::DestroyImmediate(this); }
};
struct Witness : engine::Component {
    bool created = false, enabled = false;
    void OnCreate() override { created = true; }
    void OnEnable() override { enabled = true; }
};

TEST_F(Lifecycle, ComponentRemovingItselfOnCreateDoesNotSkipItsNeighbour) {
    auto* o = SceneObject::Create("O");
    o->SetActive(false);
    // The order matters: the remover stands before the witness. If it were taken off the list at
    // once, the witness would move into its place and the walk would step over it.
    o->AddComponent<SelfRemover>();
    auto* w = o->AddComponent<Witness>();
    o->SetActive(true);
    EXPECT_TRUE(w->created);
    EXPECT_TRUE(w->enabled);
    // Lookups pass over the removed component at once, although it leaves the list only at the end
    // of the frame.
    EXPECT_EQ(o->GetComponent<SelfRemover>(), nullptr);
    RunFrames(1);
    EXPECT_EQ(o->components().size(), 2u) << "transform and witness remain after the clean-up";
}
} // namespace
