#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace CommonUI {

/// Process-wide publish/subscribe bus keyed by the event record type: Broadcast<T>(data) reaches
/// every callback registered for T, in registration order. All state and operations are static; the
/// component only exists so a scene can carry one (it survives scene loads).
class EventManager : public engine::Component {
public:
    /// A callback for records of type T: a member function on an object, or a free function. Two
    /// callbacks are equal when they designate the same function on the same object.
    template <class T> class EventCallback {
    public:
        EventCallback(void (*function)(const T& data)) : _fn(function) {
            static_assert(sizeof(function) <= sizeof(_method));
            std::memcpy(_method.data(), &function, sizeof(function));
            _methodType = &typeid(function);
        }
        template <class C, class M>
        EventCallback(C* target, void (M::*method)(const T& data))
            : _target(static_cast<const void*>(target)),
              _fn([target, method](const T& data) { (static_cast<M*>(target)->*method)(data); }) {
            static_assert(std::is_base_of_v<M, C>, "the method must belong to the target's class");
            static_assert(sizeof(method) <= sizeof(_method));
            std::memcpy(_method.data(), &method, sizeof(method));
            _methodType = &typeid(method);
            if constexpr (std::is_base_of_v<engine::Object, C>)
                _life = static_cast<const engine::Object*>(target)->Life();
        }

        void operator()(const T& data) const { _fn(data); }
        bool operator==(const EventCallback& o) const {
            return _target == o._target && _life == o._life && _methodType == o._methodType &&
                   _method == o._method;
        }
        /// False once the target object was destroyed (such callbacks are skipped and dropped).
        bool IsAlive() const { return !_life || _life->object; }
        const void* Target() const { return _target; }

    private:
        const void* _target = nullptr;
        std::shared_ptr<engine::ObjectLife> _life; // set when the target is an engine object
        const std::type_info* _methodType = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> _method{};
        std::function<void(const T&)> _fn;
    };

    void OnCreate() override;

    /// Registers `listener` for T; a callback already registered for T is not added twice.
    template <class T> static void AddListener(EventCallback<T> listener) {
        auto it = _eventDict.find(typeid(T));
        if (it == _eventDict.end()) {
            auto list = std::make_unique<List<T>>();
            list->callbacks.push_back(std::move(listener));
            _eventDict.emplace(std::type_index(typeid(T)), std::move(list));
            return;
        }
        auto& callbacks = Callbacks<T>(*it->second);
        DropDead(callbacks);
        for (const auto& c : callbacks)
            if (c == listener) return;
        callbacks.push_back(std::move(listener));
    }
    template <class T, class C, class M> static void AddListener(C* target, void (M::*method)(const T&)) {
        AddListener<T>(EventCallback<T>(target, method));
    }

    /// Unregisters the first registration of `listener` for T, if any.
    template <class T> static void RemoveEventListener(const EventCallback<T>& listener) {
        auto it = _eventDict.find(typeid(T));
        if (it == _eventDict.end()) return;
        auto& callbacks = Callbacks<T>(*it->second);
        for (auto c = callbacks.begin(); c != callbacks.end(); ++c)
            if (*c == listener) {
                callbacks.erase(c);
                break;
            }
        DropDead(callbacks);
    }
    template <class T, class C, class M>
    static void RemoveEventListener(C* target, void (M::*method)(const T&)) {
        RemoveEventListener<T>(EventCallback<T>(target, method));
    }

    /// Drops every registration for T (GetListenersOfEvent<T> then has no value).
    template <class T> static void RemoveEvent() { _eventDict.erase(typeid(T)); }
    static void RemoveAllEvents();

    /// The callbacks registered for T; no value when T never had a listener or was removed.
    template <class T> static std::optional<std::vector<EventCallback<T>>> GetListenersOfEvent() {
        auto it = _eventDict.find(typeid(T));
        if (it == _eventDict.end()) return std::nullopt;
        auto& callbacks = Callbacks<T>(*it->second);
        DropDead(callbacks);
        return callbacks;
    }

    /// Calls every callback registered for T with `data`, on a copy of the list: registrations made or
    /// withdrawn meanwhile count from the next broadcast. Callbacks of destroyed objects are skipped.
    template <class T> static void Broadcast(const T& data) {
        auto it = _eventDict.find(typeid(T));
        if (it == _eventDict.end()) return;
        auto& callbacks = Callbacks<T>(*it->second);
        DropDead(callbacks);
        const std::vector<EventCallback<T>> snapshot = callbacks;
        for (const auto& c : snapshot)
            if (c.IsAlive()) c(data);
    }
    /// A broadcast without data: listeners receive a default record.
    template <class T> static void Broadcast() { Broadcast<T>(T{}); }

private:
    struct ListBase {
        virtual ~ListBase() = default;
    };
    template <class T> struct List final : ListBase { std::vector<EventCallback<T>> callbacks; };
    using Dict = std::unordered_map<std::type_index, std::unique_ptr<ListBase>>;

    template <class T> static std::vector<EventCallback<T>>& Callbacks(ListBase& list) {
        return static_cast<List<T>&>(list).callbacks;
    }
    // Listeners that were destroyed without unregistering would pile up across scene reloads.
    template <class T> static void DropDead(std::vector<EventCallback<T>>& callbacks) {
        std::erase_if(callbacks, [](const EventCallback<T>& c) { return !c.IsAlive(); });
    }

    static inline Dict _eventDict;
};

} // namespace CommonUI
