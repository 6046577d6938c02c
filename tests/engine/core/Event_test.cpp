// Multicast events: order, duplicates, removal of the last equal handler, snapshot invocation and
// handlers of removed objects.
#include "engine/core/Event.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::ElementsAre;

namespace {

// Drives Event<int> with component methods and free functions, and reads the component calls back
// from a log. Make points every Listener at the fixture's log, where OnValue appends id and value,
// so the order of entries is the order of calls. RemoveSelf also needs the event pointer, which
// the test sets before invoking.
struct Listener : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    Event<int>* event = nullptr;
    void OnValue(int v) { log->push_back(id + std::to_string(v)); }
    // Removes this listener's OnValue, not RemoveSelf, which stays registered until the test takes
    // it out.
    void RemoveSelf(int) {
        log->push_back(id + "-removes");
        event->Remove(this, &Listener::OnValue);
    }
};

class Events : public testing_support::EngineTest {
protected:
    std::vector<std::string> log;
    Listener* Make(const std::string& id) {
        auto* l = SceneObject::Create(id)->AddComponent<Listener>();
        l->log = &log;
        l->id = id;
        return l;
    }
};

TEST_F(Events, OrderDuplicatesAndRemovalOfTheLastEqual) {
    Event<int> e;
    Listener* a = Make("a");
    Listener* b = Make("b");
    e.Add(a, &Listener::OnValue);
    e.Add(b, &Listener::OnValue);
    e.Add(a, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_THAT(log, ElementsAre("a1", "b1", "a1"));
    log.clear();
    // The handlers stand as a, b, a. Removing the first a would leave b, a and log "b2" before
    // "a2", so the order below shows which one went.
    EXPECT_TRUE(e.Remove(a, &Listener::OnValue));
    e.Invoke(2);
    EXPECT_THAT(log, ElementsAre("a2", "b2")) << "the last registration of a went";
    EXPECT_FALSE(e.Remove(a, &Listener::RemoveSelf)) << "different method, not equal";
    EXPECT_TRUE(e.RemoveFirst(a, &Listener::OnValue));
    log.clear();
    e.Invoke(3);
    EXPECT_THAT(log, ElementsAre("b3"));
}

TEST_F(Events, ChangesDuringInvocationCountFromTheNextOne) {
    Event<int> e;
    Listener* a = Make("a");
    Listener* b = Make("b");
    a->event = &e;
    e.Add(a, &Listener::RemoveSelf);
    e.Add(b, &Listener::OnValue);
    e.Add(a, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_THAT(log, ElementsAre("a-removes", "b1", "a1")) << "the snapshot still holds a's handler";
    log.clear();
    // Without this the second Invoke would log "a-removes" again.
    e.Remove(a, &Listener::RemoveSelf);
    e.Invoke(2);
    EXPECT_THAT(log, ElementsAre("b2"));
}

TEST_F(Events, HandlersOfRemovedObjectsAreSkipped) {
    Event<int> e;
    Listener* a = Make("a");
    Listener* b = Make("b");
    e.Add(a, &Listener::OnValue);
    e.Add(b, &Listener::OnValue);
    // Nothing calls Remove for a, so its handler has to be passed over by Invoke itself once the
    // object is gone.
    Destroy(&a->sceneObject());
    RunFrames(1);
    e.Invoke(7);
    EXPECT_THAT(log, ElementsAre("b7"));
}

void FreeHandler(int v) { (void)v; }

TEST_F(Events, FreeFunctionsAndCounts) {
    Event<int> e;
    e.Add(&FreeHandler);
    // Adding the same function twice makes two registrations, and Remove takes out just one of
    // them.
    e.Add(&FreeHandler);
    EXPECT_EQ(e.Count(), 2u);
    EXPECT_TRUE(e.Remove(&FreeHandler));
    EXPECT_EQ(e.Count(), 1u);
    e.Clear();
    EXPECT_TRUE(e.Empty());
}

} // namespace
