#pragma once

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct RoutineEntry {
    uint64_t id = 0;
    Ref<Component> owner;
    Component* ownerRaw = nullptr; // identity for stop-all, valid while `owner` is
    Routine::Handle handle;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;
    int64_t waitFrame = 0;
    int64_t waitStep = 0;
    std::function<bool()> condition;
    bool conditionWhile = false;
    uint64_t childId = 0;
    uint64_t parentId = 0;
    bool running = false;
    bool finished = false;
};

/// Runs timed routines and delayed calls for the whole world, in start order.
class RoutineScheduler {
public:
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    /// Resumes routines whose frame-based waits are over (called once a frame).
    void ResumeFrameWaiters();
    /// Resumes routines waiting for a physics step (called at the start of each step).
    void ResumePhysicsWaiters();
    int ActiveCount() const;

    void Invoke(Component& owner, const std::string& operation, float delay, float repeatRate);
    void CancelInvoke(const Component* owner, const std::string* operation);
    bool IsInvoking(const Component* owner, const std::string& operation) const;
    void RunDueInvokes();

    void Clear();

    // Used by the awaiters.
    static RoutineScheduler& Current();
    RoutineEntry* Find(uint64_t id);
    int64_t physicsStepCount() const { return _physicsSteps; }
    /// Starts `child` as a nested routine of the entry running `parent`; false when it already ended.
    bool StartChild(Routine::Handle parent, Routine child);

private:
    void Resume(RoutineEntry& e);
    void Finish(RoutineEntry& e);
    void Compact();

    std::vector<std::unique_ptr<RoutineEntry>> _entries;
    uint64_t _nextId = 1;
    int64_t _physicsSteps = 0;
    int _depth = 0;

    struct DelayedCall {
        Ref<Component> owner;
        const Component* ownerRaw;
        std::string operation;
        double due;
        float repeat;
        uint64_t seq;
        bool cancelled = false;
    };
    std::vector<DelayedCall> _calls;
    uint64_t _nextSeq = 1;
};

} // namespace engine
