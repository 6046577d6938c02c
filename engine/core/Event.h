#pragma once

#include "engine/core/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace engine {

/// Multicast callback. Handlers run in the order added, duplicates allowed; an invocation works on a
/// snapshot, so handlers added or removed meanwhile count from the next one; handlers whose target
/// object was removed are skipped. A handler is a target plus a member function (or a free function):
/// the same pair removes it.
template <class... Args> class Event {
    struct Handler {
        const void* target = nullptr;
        const std::type_info* methodType = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        std::shared_ptr<ObjectLife> life; // set when the target is an engine object
        std::function<void(Args...)> fn;

        bool SameAs(const Handler& o) const {
            return target == o.target && methodType == o.methodType && method == o.method;
        }
    };
    using List = std::vector<Handler>;

public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class T, class M> void Add(T* target, void (M::*method)(Args...)) {
        static_assert(std::is_base_of_v<M, T>, "method must belong to the target's class");
        Handler h = Make(target, method);
        h.fn = [target, method](Args... a) { (static_cast<M*>(target)->*method)(a...); };
        Append(std::move(h));
    }
    void Add(void (*fn)(Args...)) {
        Handler h = Make(nullptr, fn);
        h.fn = fn;
        Append(std::move(h));
    }
    /// A callable with an owner key; removed with RemoveAll(owner). Skipped once `owner` is removed
    /// when it is an engine object.
    template <class Owner> void AddListener(Owner* owner, std::function<void(Args...)> fn) {
        Handler h;
        h.target = owner;
        if constexpr (std::is_base_of_v<Object, Owner>) h.life = static_cast<const Object*>(owner)->Life();
        h.fn = std::move(fn);
        Append(std::move(h));
    }

    /// Removes the last registration equal to (target, method); nothing when there is none.
    template <class T, class M> bool Remove(T* target, void (M::*method)(Args...)) {
        return RemoveMatching(Make(target, method), false);
    }
    /// Removes the first registration equal to (target, method).
    template <class T, class M> bool RemoveFirst(T* target, void (M::*method)(Args...)) {
        return RemoveMatching(Make(target, method), true);
    }
    bool Remove(void (*fn)(Args...)) { return RemoveMatching(Make(nullptr, fn), false); }
    /// Removes every handler of `target`.
    void RemoveAll(const void* target) {
        if (!_handlers) return;
        auto next = std::make_shared<List>();
        for (const auto& h : *_handlers)
            if (h.target != target) next->push_back(h);
        _handlers = std::move(next);
    }
    template <class T, class M> bool Contains(T* target, void (M::*method)(Args...)) const {
        if (!_handlers) return false;
        Handler probe = Make(target, method);
        for (const auto& h : *_handlers)
            if (h.SameAs(probe)) return true;
        return false;
    }
    void Clear() { _handlers.reset(); }
    size_t Count() const { return _handlers ? _handlers->size() : 0; }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) const {
        if (!_handlers) return;
        std::shared_ptr<const List> snapshot = _handlers;
        for (const auto& h : *snapshot) {
            if (h.life && !h.life->object) continue;
            h.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    template <class P> static Handler Make(const void* target, P method) {
        Handler h;
        h.target = target;
        h.methodType = &typeid(P);
        static_assert(sizeof(P) <= sizeof(h.method));
        std::memcpy(h.method.data(), &method, sizeof(P));
        return h;
    }
    template <class T, class M> static Handler Make(T* target, void (M::*method)(Args...)) {
        Handler h = Make<void (M::*)(Args...)>(static_cast<const void*>(target), method);
        if constexpr (std::is_base_of_v<Object, T>) h.life = static_cast<const Object*>(target)->Life();
        return h;
    }
    void Append(Handler h) {
        auto next = _handlers ? std::make_shared<List>(*_handlers) : std::make_shared<List>();
        next->push_back(std::move(h));
        _handlers = std::move(next);
    }
    bool RemoveMatching(const Handler& probe, bool first) {
        if (!_handlers) return false;
        auto next = std::make_shared<List>(*_handlers);
        if (first) {
            for (auto it = next->begin(); it != next->end(); ++it)
                if (it->SameAs(probe)) {
                    next->erase(it);
                    _handlers = std::move(next);
                    return true;
                }
        } else {
            for (auto it = next->rbegin(); it != next->rend(); ++it)
                if (it->SameAs(probe)) {
                    next->erase(std::next(it).base());
                    _handlers = std::move(next);
                    return true;
                }
        }
        return false;
    }

    std::shared_ptr<const List> _handlers;
};

} // namespace engine
