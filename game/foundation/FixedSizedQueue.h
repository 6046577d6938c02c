#pragma once

#include <deque>
#include <mutex>
#include <vector>

namespace CommonUI {

/// A first-in-first-out queue that keeps at most Length elements: an Enqueue beyond that drops the
/// oldest. Each single operation on the inner queue is safe for concurrent use; the trim after an
/// append is not atomic with it.
template <class T> class FixedSizedQueue {
public:
    explicit FixedSizedQueue(int length) : _length(length) {}

    int Length() const { return _length; }
    /// Takes effect at the next Enqueue.
    void SetLength(int length) { _length = length; }

    void Enqueue(T obj) {
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(std::move(obj));
        }
        // Stops on an empty queue, so a negative Length empties it instead of spinning.
        while (true) {
            std::lock_guard lock(_mutex);
            if (_queue.empty() || static_cast<long long>(_queue.size()) <= _length) break;
            _queue.pop_front();
        }
    }

    /// The elements, oldest first.
    std::vector<T> ToArray() const {
        std::lock_guard lock(_mutex);
        return std::vector<T>(_queue.begin(), _queue.end());
    }

    void Clear() {
        std::lock_guard lock(_mutex);
        _queue.clear();
    }

private:
    int _length;
    mutable std::mutex _mutex;
    std::deque<T> _queue;
};

} // namespace CommonUI
