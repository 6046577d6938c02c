// The event bus: registration without duplicates, removal of the first equal registration, delivery
// by record type on a snapshot, and listeners whose objects were destroyed.
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/events/CurrencyChanged.h"
#include "game/foundation/events/LevelStarted.h"
#include "game/foundation/events/PendingRestartLevel.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using CommonUI::EventManager;
using CommonUI::Events::CurrencyChanged;
using CommonUI::Events::LevelStarted;
using CommonUI::Events::PendingRestartLevel;
using testing::ElementsAre;

// Named, not anonymous: the test files compile in batches and their helpers must not clash.
namespace event_manager_test {

// Listeners append a line to this shared list when they are called, so its content shows who was
// reached, with which record and in what order. Three kinds of listener register on the static
// event bus: plain objects, components on scene objects and a free function. The tests then add,
// remove, destroy or broadcast, some of them from inside a running broadcast. Since the list and
// the bus outlive a single test, the fixture empties both before each one.
std::vector<std::string> busHeard;

/// A plain listener (not an engine object).
struct Ear {
    std::string name;
    void Hear(const CurrencyChanged& e) {
        busHeard.push_back(name + " " + e.type + " " + std::to_string(e.currentAmount));
    }
    // It has the same signature as Hear, which lets a test try to remove a registration with the
    // right object but the wrong method.
    void Ignore(const CurrencyChanged&) {}
    void HearLevel(const LevelStarted& e) { busHeard.push_back(name + " level " + std::to_string(e.level)); }
};

/// A listener on a scene object that never unregisters, like the currency displays.
class Display : public Component {
public:
    std::string label = "display";
    // Registration happens at creation, so a display hears broadcasts as soon as AddComponent
    // returns, without a frame having run.
    void OnCreate() override { EventManager::AddListener<CurrencyChanged>(this, &Display::Refresh); }
    void Refresh(const CurrencyChanged& e) {
        busHeard.push_back(label + " " + std::to_string(e.currentAmount));
    }
};

void FreeListener(const PendingRestartLevel&) {
    busHeard.push_back("free");
}

CurrencyChanged Coins(int amount) {
    CurrencyChanged e;
    e.previusAmount = amount - 1;
    e.currentAmount = amount;
    e.type = "Coin";
    return e;
}

// The bus is cleared on both sides of a test. Many listeners are local variables of a test body,
// and a registration left behind would point to an object that no longer exists.
class EventManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventManager::RemoveAllEvents();
        busHeard.clear();
    }
    void TearDown() override {
        EventManager::RemoveAllEvents();
        EngineTest::TearDown();
    }
};

TEST_F(EventManagerTest, SameCallbackIsRegisteredOnce) {
    Ear a{"a"}, b{"b"};
    EventManager::AddListener<CurrencyChanged>(&a, &Ear::Hear);
    // A registration is identified by object and method together: this repeat is ignored, while
    // the same method on b counts as a new one. The same holds for the free function, which is
    // heard once although it was added twice.
    EventManager::AddListener<CurrencyChanged>(&a, &Ear::Hear);
    EventManager::AddListener<CurrencyChanged>(&b, &Ear::Hear); // same method, other object
    EventManager::AddListener<PendingRestartLevel>(&FreeListener);
    EventManager::AddListener<PendingRestartLevel>(&FreeListener);
    EventManager::Broadcast(Coins(5));
    EventManager::Broadcast<PendingRestartLevel>();
    EXPECT_THAT(busHeard, ElementsAre("a Coin 5", "b Coin 5", "free"));
    EXPECT_EQ(EventManager::GetListenersOfEvent<CurrencyChanged>()->size(), 2u);
}

TEST_F(EventManagerTest, DeliveryGoesByRecordType) {
    Ear a{"a"};
    EventManager::AddListener<CurrencyChanged>(&a, &Ear::Hear);
    EventManager::AddListener<LevelStarted>(&a, &Ear::HearLevel);
    LevelStarted started;
    started.level = 4;
    EventManager::Broadcast(started);
    // A broadcast of a type without listeners does nothing, and the listeners of other types do
    // not hear it.
    EventManager::Broadcast<PendingRestartLevel>(); // no listeners: nothing
    CurrencyChanged gems;
    gems.previusAmount = 3;
    gems.currentAmount = 9;
    gems.type = "Gem";
    EventManager::Broadcast(gems);
    EXPECT_THAT(busHeard, ElementsAre("a level 4", "a Gem 9"));
}

TEST_F(EventManagerTest, RemovalTakesTheRegistrationAndKeepsTheOthersInOrder) {
    Ear a{"a"}, b{"b"}, c{"c"};
    for (Ear* e : {&a, &b, &c})
        EventManager::AddListener<CurrencyChanged>(e, &Ear::Hear);
    // Removal needs the same type, object and method as the registration. The three calls after
    // this one each miss on one of these or find it already gone, and must leave a and c in place.
    EventManager::RemoveEventListener<CurrencyChanged>(&b, &Ear::Hear);
    EventManager::RemoveEventListener<CurrencyChanged>(&b, &Ear::Hear);   // no longer there: nothing
    EventManager::RemoveEventListener<CurrencyChanged>(&a, &Ear::Ignore); // other method: nothing
    EventManager::RemoveEventListener<LevelStarted>(&a, &Ear::HearLevel); // never registered type
    EventManager::Broadcast(Coins(1));
    EXPECT_THAT(busHeard, ElementsAre("a Coin 1", "c Coin 1"));
    busHeard.clear();
    // Adding b again does not restore its old place between a and c; it is appended.
    EventManager::AddListener<CurrencyChanged>(&b, &Ear::Hear);
    EventManager::Broadcast(Coins(2));
    EXPECT_THAT(busHeard, ElementsAre("a Coin 2", "c Coin 2", "b Coin 2")) << "a new registration goes last";
}

// A broadcast works on a copy of the listener list taken when it begins. The victim removed
// halfway is therefore still called in the first round, and the latecomer has to wait for the
// second.
TEST_F(EventManagerTest, ChangesDuringABroadcastCountFromTheNextOne) {
    struct Meddler {
        Ear* victim;
        Ear* latecomer;
        void Hear(const CurrencyChanged&) {
            busHeard.push_back("meddler");
            EventManager::RemoveEventListener<CurrencyChanged>(victim, &Ear::Hear);
            EventManager::AddListener<CurrencyChanged>(latecomer, &Ear::Hear);
        }
    };
    Ear victim{"victim"}, latecomer{"latecomer"};
    Meddler meddler{&victim, &latecomer};
    // The meddler registers first so that it makes its changes before the victim's turn comes.
    EventManager::AddListener<CurrencyChanged>(&meddler, &Meddler::Hear);
    EventManager::AddListener<CurrencyChanged>(&victim, &Ear::Hear);
    EventManager::Broadcast(Coins(1));
    EXPECT_THAT(busHeard, ElementsAre("meddler", "victim Coin 1"));
    busHeard.clear();
    // The meddler repeats its changes here, but the victim is already gone and the latecomer
    // already registered, so both calls leave the list as it was.
    EventManager::Broadcast(Coins(2));
    EXPECT_THAT(busHeard, ElementsAre("meddler", "latecomer Coin 2"));
}

// The result has two forms of nothing. No value means that the type has no entry, either because
// it was never used or because it was removed; an empty list means that the entry exists but its
// last listener left.
TEST_F(EventManagerTest, ListenersOfEventDistinguishNeverUsedEmptiedAndRemoved) {
    Ear a{"a"};
    EXPECT_FALSE(EventManager::GetListenersOfEvent<CurrencyChanged>().has_value()) << "never used";
    EventManager::AddListener<CurrencyChanged>(&a, &Ear::Hear);
    EventManager::RemoveEventListener<CurrencyChanged>(&a, &Ear::Hear);
    auto emptied = EventManager::GetListenersOfEvent<CurrencyChanged>();
    ASSERT_TRUE(emptied.has_value());
    EXPECT_TRUE(emptied->empty()) << "the last listener was removed";
    EventManager::RemoveEvent<CurrencyChanged>();
    EXPECT_FALSE(EventManager::GetListenersOfEvent<CurrencyChanged>().has_value()) << "the event was removed";
    EventManager::RemoveEvent<LevelStarted>(); // not registered: nothing
    EventManager::AddListener<CurrencyChanged>(&a, &Ear::Hear);
    EventManager::AddListener<LevelStarted>(&a, &Ear::HearLevel);
    EventManager::RemoveAllEvents();
    EXPECT_FALSE(EventManager::GetListenersOfEvent<CurrencyChanged>().has_value());
    EXPECT_FALSE(EventManager::GetListenersOfEvent<LevelStarted>().has_value());
    // Both listeners were registered before everything was removed, so silence here shows that the
    // registrations themselves are gone, not just their listing.
    EventManager::Broadcast(Coins(1));
    EXPECT_TRUE(busHeard.empty());
}

TEST_F(EventManagerTest, ListenerOfADestroyedObjectIsSkippedAndDropped) {
    auto* gone = SceneObject::Create("Gone")->AddComponent<Display>();
    // The label can be set after registering, because the display reads it when it is called.
    gone->label = "gone";
    auto* kept = SceneObject::Create("Kept")->AddComponent<Display>();
    kept->label = "kept";
    // The display does not unregister itself. The bus has to notice that its object is gone, skip
    // the call and drop the entry, which leaves one of the two.
    Destroy(&gone->sceneObject());
    RunFrames(1);
    EventManager::Broadcast(Coins(7));
    EXPECT_THAT(busHeard, ElementsAre("kept 7"));
    EXPECT_EQ(EventManager::GetListenersOfEvent<CurrencyChanged>()->size(), 1u);
}

// Unlike a listener that was merely removed during a broadcast, one whose object was destroyed
// must not be called, even though the running copy still contains it. The bus therefore checks
// that the listener is alive right before its turn.
TEST_F(EventManagerTest, ListenerDestroyedDuringABroadcastIsNotCalled) {
    struct Killer {
        Display* victim;
        void Hear(const CurrencyChanged&) {
            busHeard.push_back("killer");
            // The object is removed at once, within the broadcast, so the victim is already gone
            // when its turn comes.
            World::Get().RemoveNow(&victim->sceneObject());
        }
    };
    auto* victim = SceneObject::Create("Victim")->AddComponent<Display>();
    // The display registered itself when it was created. Clearing the bus lets the killer go
    // first, with the victim added again behind it.
    EventManager::RemoveAllEvents();
    Killer killer{victim};
    EventManager::AddListener<CurrencyChanged>(&killer, &Killer::Hear);
    EventManager::AddListener<CurrencyChanged>(victim, &Display::Refresh);
    EventManager::Broadcast(Coins(3));
    EXPECT_THAT(busHeard, ElementsAre("killer"));
}

TEST_F(EventManagerTest, ReloadedDisplaysEachHearOnce) {
    // Displays register at creation and never unregister; every reload makes new ones.
    for (int run = 0; run < 3; ++run) {
        auto* display = SceneObject::Create("Display")->AddComponent<Display>();
        // The list is cleared in each round, so a display left from an earlier round would show up
        // as a second line.
        busHeard.clear();
        EventManager::Broadcast(Coins(run));
        EXPECT_THAT(busHeard, ElementsAre("display " + std::to_string(run)));
        Destroy(&display->sceneObject());
        RunFrames(1);
    }
    ASSERT_TRUE(EventManager::GetListenersOfEvent<CurrencyChanged>().has_value());
    // No broadcast follows the last destruction, so dead listeners have to disappear from this
    // list without one. The entry for the type remains.
    EXPECT_TRUE(EventManager::GetListenersOfEvent<CurrencyChanged>()->empty());
}

TEST_F(EventManagerTest, ComponentSurvivesSceneLoads) {
    auto* bus = SceneObject::Create("Events")->AddComponent<EventManager>();
    // The component moves its object to the persistent scene on being added; no frame runs before
    // this check.
    EXPECT_EQ(bus->sceneObject().scene(), SceneManager::PersistentScene());
}

} // namespace event_manager_test
