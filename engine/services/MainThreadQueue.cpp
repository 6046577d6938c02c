#include "engine/services/MainThreadQueue.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {
struct Item {
    double due;
    uint64_t seq;
    std::function<void()> fn;
};
struct Queue {
    std::mutex mutex;
    std::vector<Item> items;
    uint64_t nextSeq = 1;
    std::atomic<bool> attached{false};
};
Queue& Q() {
    static Queue q;
    return q;
}

// Static initialisation runs on the main thread.
const std::thread::id kMainThread = std::this_thread::get_id();
} // namespace

void MainThreadQueue::Attach() {
    auto& q = Q();
    q.attached.exchange(true);
}

bool MainThreadQueue::IsAttached() {
    return Q().attached;
}

namespace {

void Push(double due, std::function<void()> fn) {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.items.push_back({due, q.nextSeq++, std::move(fn)});
}
} // namespace

void MainThreadQueue::Post(std::function<void()> fn) {
    // The frame stages can only be added from the main thread; other threads rely on their service.
    if (std::this_thread::get_id() == kMainThread) Attach();
    Push(0, std::move(fn));
}

void MainThreadQueue::PostAfter(double realSeconds, std::function<void()> fn) {
    Attach();
    Push(Time::unscaledTimeAsDouble() + std::max(0.0, realSeconds), std::move(fn));
}

void MainThreadQueue::Drain() {
    auto& q = Q();
    const double now = Time::unscaledTimeAsDouble();
    std::vector<Item> ready;
    {
        std::lock_guard lock(q.mutex);
        // Only what was queued before this drain: work queued by a callback waits for the next frame.
        auto split = std::stable_partition(q.items.begin(), q.items.end(),
                                           [&](const Item& i) { return i.due > now + 1e-6; });
        ready.assign(std::make_move_iterator(split), std::make_move_iterator(q.items.end()));
        q.items.erase(split, q.items.end());
    }
    std::sort(ready.begin(), ready.end(),
              [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& item : ready) {
        try {
            item.fn();
        } catch (const std::exception& e) {
            Log::Errorf("Service callback failed: {}", e.what());
        }
    }
}

std::size_t MainThreadQueue::pending() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

void MainThreadQueue::Reset() {
    auto& q = Q();
    std::vector<Item> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.items);
    }
    // Destroyed outside the lock: a callback's captures may post in their destructors.
}

} // namespace engine
