/*
 * Runs coroutines step by step for their owning components, and calls component operations after a
 * delay. Start stores an entry and runs the coroutine to its first wait, where an awaiter writes
 * the kind and end of the wait into the entry it reaches through the promise. The frame and
 * physics passes later give entries whose wait is over to Resume, which calls Finish when the
 * routine has ended. Finished entries stay listed until Compact drops them outside any running
 * step.
 */
#include "engine/scene/RoutineScheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

RoutineScheduler& RoutineScheduler::Current() {
    return World::Get().routines();
}

// Id 0 stands for no routine, which lets callers pass an unset parentId or childId directly.
RoutineEntry* RoutineScheduler::Find(uint64_t id) {
    if (id == 0) return nullptr;
    for (auto& e : _entries)
        if (e->id == id) return e.get();
    return nullptr;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = _nextId++;
    entry->owner = Ref<Component>(&owner);
    entry->ownerRaw = &owner;
    entry->handle = h;
    // Must be set before the first Resume, because the awaiters find the entry to write their wait
    // into through the promise.
    h.promise().entry = entry.get();
    RoutineEntry* raw = entry.get();
    _entries.push_back(std::move(entry));
    uint64_t id = raw->id;
    Resume(*raw); // runs up to the first wait
    return {id};
}

// The result becomes that of await_suspend: true keeps the parent suspended, false lets it
// continue at once.
bool RoutineScheduler::StartChild(Routine::Handle parent, Routine child) {
    RoutineEntry* pe = parent.promise().entry;
    Routine::Handle h = child.Release();
    if (!h || !pe) {
        // Release has taken the coroutine from its Routine, so nobody else would destroy it.
        if (h) h.destroy();
        return false;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = _nextId++;
    // The child shares its parent's owner, so StopAll reaches both.
    entry->owner = pe->owner;
    entry->ownerRaw = pe->ownerRaw;
    entry->handle = h;
    entry->parentId = pe->id;
    h.promise().entry = entry.get();
    RoutineEntry* raw = entry.get();
    uint64_t parentId = pe->id, childId = raw->id;
    _entries.push_back(std::move(entry));
    pe->wait = WaitKind::Child;
    pe->childId = childId;
    // If the child ends within this first step, Finish does not resume the parent, which is still
    // marked as running; the false returned below lets it continue instead.
    Resume(*raw);
    // Re-find: the entry vector may have grown.
    RoutineEntry* ce = Find(childId);
    if (!ce || ce->finished) {
        if (RoutineEntry* p = Find(parentId)) {
            p->wait = WaitKind::None;
            p->childId = 0;
        }
        return false; // the child is over: the parent goes on at once
    }
    return true;
}

void RoutineScheduler::Resume(RoutineEntry& e) {
    if (e.finished || !e.handle) return;
    // A routine does not outlive its owner: once the Ref is empty, the next attempt to resume ends
    // it.
    if (!e.owner) {
        Finish(e);
        return;
    }
    e.wait = WaitKind::None;
    e.running = true;
    ++_depth;
    // The id is saved because the entry is looked up afresh after the step instead of being
    // reached through `e`.
    uint64_t id = e.id;
    e.handle.resume();
    --_depth;
    RoutineEntry* self = Find(id);
    if (!self) return;
    self->running = false;
    auto& promise = self->handle.promise();
    if (promise.error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        Component* c = self->owner.Get();
        Log::Errorf("Routine of {} failed: {}", c ? c->TypeName() : std::string("a destroyed component"),
                    what);
        Finish(*self);
        return;
    }
    // Also completes a stop requested during the step, for which Finish could only set the flag.
    if (self->handle.done() || self->finished) Finish(*self);
}

void RoutineScheduler::Finish(RoutineEntry& e) {
    if (e.running) {
        // Stopped from inside its own step: end it when the step returns.
        e.finished = true;
        return;
    }
    bool wasFinished = e.finished && !e.handle;
    if (wasFinished) return;
    e.finished = true;
    // Copied first, since destroying the coroutine runs the destructors of its locals. The child
    // is then ended too; having been cut short, it does not count as completed and wakes no
    // parent.
    uint64_t childId = e.childId, parentId = e.parentId;
    bool completed = e.handle && e.handle.done() && !e.handle.promise().error;
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
    if (RoutineEntry* child = Find(childId)) Finish(*child);
    // A nested routine that ran to its end lets its parent go on.
    if (completed && parentId)
        if (RoutineEntry* parent = Find(parentId);
            parent && !parent->running && parent->wait == WaitKind::Child && parent->childId == e.id) {
            parent->childId = 0;
            Resume(*parent);
        }
}

void RoutineScheduler::Stop(RoutineHandle h) {
    // When a child stops its own chain from within a step, the waiting parent is destroyed at
    // once, while the child is only flagged and ends when its step returns.
    if (RoutineEntry* e = Find(h.id)) {
        // Stopping a nested routine stops the whole chain from its top.
        while (e->parentId)
            if (RoutineEntry* p = Find(e->parentId))
                e = p;
            else
                break;
        Finish(*e);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    // Compares ownerRaw as a bare address, so it matches even if the owner's Ref is already empty.
    for (size_t i = 0; i < _entries.size(); ++i) {
        RoutineEntry& e = *_entries[i];
        if (e.ownerRaw == owner && !e.finished) Finish(e);
    }
}

void RoutineScheduler::ResumeFrameWaiters() {
    const int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const float real = Time::unscaledTime();
    const bool paused = Time::IsPaused();
    // Routines started during this pass lie beyond `n` and are left for a later one.
    const size_t n = _entries.size();
    for (size_t i = 0; i < n && i < _entries.size(); ++i) {
        RoutineEntry* e = _entries[i].get();
        if (e->finished || e->running || frame <= e->waitFrame) continue;
        // A paused game holds every routine but the real-time waits (the ad client's timeouts).
        if (paused && e->wait != WaitKind::RealSeconds) continue;
        bool due = false;
        switch (e->wait) {
        case WaitKind::NextFrame:
            due = true;
            break;
        case WaitKind::Seconds:
            due = now + 1e-7 >= e->resumeAt;
            break; // float noise must not cost a frame
        case WaitKind::RealSeconds:
            due = real >= e->resumeAt;
            break;
        case WaitKind::Condition: {
            bool v = false;
            try {
                v = e->condition ? e->condition() : true;
            } catch (...) {
                v = true;
            }
            due = e->conditionWhile ? !v : v;
            break;
        }
        // Waits for a child or a physics step are ended elsewhere.
        default:
            break;
        }
        if (due) Resume(*e);
    }
    Compact();
}

void RoutineScheduler::ResumePhysicsWaiters() {
    // Counted before the loop: a wait set at step 4 ends at step 5, and one set again during this
    // pass holds 5 and stays for the next.
    ++_physicsSteps;
    const size_t n = _entries.size();
    for (size_t i = 0; i < n && i < _entries.size(); ++i) {
        RoutineEntry* e = _entries[i].get();
        if (!e->finished && !e->running && e->wait == WaitKind::PhysicsStep && e->waitStep < _physicsSteps)
            Resume(*e);
    }
}

// Does nothing while a step is on the stack, because callers up the stack still hold references to
// entries.
void RoutineScheduler::Compact() {
    if (_depth > 0) return;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [](const auto& e) { return e->finished && !e->running && !e->handle; }),
                   _entries.end());
}

int RoutineScheduler::ActiveCount() const {
    int n = 0;
    for (const auto& e : _entries)
        if (!e->finished) ++n;
    return n;
}

// A negative delay counts as zero, and even then the call waits for RunDueInvokes. A `repeat` of
// zero or less means a single call.
void RoutineScheduler::Invoke(Component& owner, const std::string& operation, float delay, float repeat) {
    _calls.push_back({Ref<Component>(&owner), &owner, operation,
                      Time::timeAsDouble() + (delay > 0 ? delay : 0), repeat, _nextSeq++});
}

// Only marks the calls, so it can be used by an operation that is itself being invoked. A null
// `operation` cancels all of the owner's calls.
void RoutineScheduler::CancelInvoke(const Component* owner, const std::string* operation) {
    for (auto& c : _calls)
        if (c.ownerRaw == owner && (!operation || c.operation == *operation)) c.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, const std::string& operation) const {
    for (const auto& c : _calls)
        if (!c.cancelled && c.ownerRaw == owner && c.operation == operation && c.owner) return true;
    return false;
}

void RoutineScheduler::RunDueInvokes() {
    if (_calls.empty()) return;
    const double now = Time::timeAsDouble();
    // Due calls are copied out because the operations may add to _calls while they run. Equal
    // times keep the order of their Invoke calls through `seq`.
    std::vector<DelayedCall> due;
    for (auto& c : _calls)
        if (!c.cancelled && c.due <= now + 1e-7) due.push_back(c);
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // Remove the due ones (repeating calls come back with their next time).
    _calls.erase(std::remove_if(_calls.begin(), _calls.end(),
                                [&](const DelayedCall& c) { return c.cancelled || c.due <= now + 1e-7; }),
                 _calls.end());
    for (auto& c : due) {
        Component* comp = c.owner.Get();
        if (!comp || comp->IsDestroying()) continue;
        if (c.repeat > 0) {
            // The next time builds on the planned one, not on `now`: due at 1.0 with a repeat of
            // 0.5 but run at 1.02, it comes back at 1.5. It is queued before the operation runs,
            // so the operation can cancel it.
            DelayedCall next = c;
            next.due = c.due + c.repeat;
            next.seq = _nextSeq++;
            _calls.push_back(next);
        }
        comp->CallOperation(c.operation);
    }
}

// _nextId is not reset, so a handle from before the clearing cannot match a later routine.
void RoutineScheduler::Clear() {
    for (auto& e : _entries)
        if (e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    _entries.clear();
    _calls.clear();
    _physicsSteps = 0;
}

// --- awaiters -------------------------------------------------------------------------------

bool Routine::await_suspend(Handle parent) {
    return RoutineScheduler::Current().StartChild(parent, std::move(*this));
}

namespace {
RoutineEntry* EntryOf(Routine::Handle h) {
    return h.promise().entry;
}
// A wait set between frames ends in the very next frame.
int64_t WaitFrame() {
    // In frame 7 this gives 7, so the wait can end from frame 8 on; between frames with the count
    // at 7 it gives 6, so a pass with count 7 may end it.
    return Time::IsInFrame() ? Time::frameCount() : Time::frameCount() - 1;
}
} // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
    if (auto e = EntryOf(h)) {
        e->wait = WaitKind::NextFrame;
        e->waitFrame = WaitFrame();
    }
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    if (auto e = EntryOf(h)) {
        e->wait = WaitKind::Seconds;
        e->waitFrame = WaitFrame();
        // Zero seconds still waits for a later frame, because waitFrame is checked before the
        // time.
        e->resumeAt = Time::timeAsDouble() + seconds;
    }
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    if (auto e = EntryOf(h)) {
        e->wait = WaitKind::RealSeconds;
        e->waitFrame = WaitFrame();
        // Uses the unscaled clock, the same one ResumeFrameWaiters compares this kind with.
        e->resumeAt = Time::unscaledTime() + seconds;
    }
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    if (auto e = EntryOf(h)) {
        e->wait = WaitKind::Condition;
        e->waitFrame = WaitFrame();
        e->condition = condition;
        e->conditionWhile = false;
    }
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    if (auto e = EntryOf(h)) {
        e->wait = WaitKind::Condition;
        e->waitFrame = WaitFrame();
        e->condition = condition;
        e->conditionWhile = true;
    }
}

void NextPhysicsStep::await_suspend(Routine::Handle h) const {
    if (auto e = EntryOf(h)) {
        e->wait = WaitKind::PhysicsStep;
        e->waitStep = RoutineScheduler::Current().physicsStepCount();
    }
}

} // namespace engine
