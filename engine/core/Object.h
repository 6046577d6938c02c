#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

/// Shared between an object and the handles to it; `object` turns null when the object is removed.
struct ObjectLife {
    Object* object = nullptr;
};

/// Base of everything that can be destroyed: a unique id, a name and the life block its handles watch.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint64_t instanceId() const { return _id; }
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// True once the object has been removed (its handles test false).
    bool IsRemoved() const { return _life->object == nullptr; }
    const std::shared_ptr<ObjectLife>& Life() const { return _life; }

protected:
    /// Handles test false from now on.
    void MarkRemoved() { _life->object = nullptr; }

private:
    uint64_t _id;
    std::string _name;
    std::shared_ptr<ObjectLife> _life;
};

/// Weak handle to an object: tests false once the object is removed. Game code keeps these, never raw
/// pointers, across frames.
template <class T> class Ref {
public:
    using element_type_ = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _life(p ? static_cast<const Object*>(p)->Life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _life(o.Get() ? o.LifeBlock() : nullptr) {}

    T* Get() const { return _life && _life->object ? static_cast<T*>(_life->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { _life.reset(); }
    const std::shared_ptr<ObjectLife>& LifeBlock() const { return _life; }

private:
    std::shared_ptr<ObjectLife> _life;
};

/// Ref<Base> to Ref<Derived> when the object is one; empty otherwise.
template <class To, class From> Ref<To> RefCast(const Ref<From>& r) {
    return Ref<To>(dynamic_cast<To*>(r.Get()));
}

} // namespace engine
