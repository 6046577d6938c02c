#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine {

/// Makes the program's default context when a module is reached before any context exists (a
/// unit test or a tool that never makes one). Set once by the context module.
struct ContextSlots {
    static inline void (*makeDefault)() = nullptr;
    static void MakeDefault() {
        if (makeDefault) return makeDefault();
        // Only a static initialiser that runs before the context module's can get here.
        std::fputs("engine: a module was used before any context could exist\n", stderr);
        std::abort();
    }
};

/// Where a module finds its state: the instance that the current context owns. Only `Context`
/// points the slots, each time a context becomes current; a module never owns its state itself.
template <class T> class ContextSlot {
public:
    static T& Get() {
        if (!_current) [[unlikely]]
            ContextSlots::MakeDefault();
        return *_current;
    }
    static T* current() { return _current; }
    static void Set(T* state) { _current = state; }

private:
    static inline T* _current = nullptr;
};

/// One module's state as a context holds it: the instance and the call that makes it current.
struct ModuleState {
    std::shared_ptr<void> state;
    void (*use)(void*) = nullptr;
};

/// A fresh T for a new context; T stays private to its module's source file.
template <class T> ModuleState MakeModuleState() {
    return {std::make_shared<T>(), [](void* p) { ContextSlot<T>::Set(static_cast<T*>(p)); }};
}

} // namespace engine
