/*
 * Gives components their shared services by passing calls on to the owning object and the world.
 * Routines and delayed calls are kept by the world's routine runner, with the component passed
 * along as their owner. Operations are found by name through the registered type. The object
 * accessors and StartRoutine use the object pointer unchecked, so the component must be attached
 * first.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <cstdlib>
#include <cxxabi.h>

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return _object->transform();
}
const std::string& Component::tag() const {
    return _object->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return _object->CompareTag(t);
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again stops here, so the world is told of real changes only, after
    // the flag already holds its new value.
    if (_enabled == enabled) return;
    _enabled = enabled;
    World::Get().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _object && _object->IsActiveInHierarchy() && !IsDestroying();
}

std::string Component::TypeName() const {
    if (_type) return _type->name;
    int status = 0;
    // The demangled name is allocated with malloc, hence the free below, which accepts null; on
    // failure the raw name is used.
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : typeid(*this).name();
    std::free(demangled);
    return out;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (IsDestroying() || !_object->IsActiveInHierarchy()) {
        Log::Warningf("{}: a routine cannot start on an inactive or destroyed object", TypeName());
        return {};
    }
    return World::Get().routines().Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle h) {
    World::Get().routines().Stop(h);
}
void Component::StopAllRoutines() {
    World::Get().routines().StopAll(this);
}

void Component::Invoke(const std::string& operation, float delay) {
    World::Get().routines().Invoke(*this, operation, delay, 0.0f);
}
void Component::InvokeRepeating(const std::string& operation, float delay, float rate) {
    // A rate of zero or less becomes 0, the value Invoke passes for a single call.
    World::Get().routines().Invoke(*this, operation, delay, rate > 0.0f ? rate : 0.0f);
}
void Component::CancelInvoke() {
    // A null name stands for every operation; the overload below passes the address of one.
    World::Get().routines().CancelInvoke(this, nullptr);
}
void Component::CancelInvoke(const std::string& operation) {
    World::Get().routines().CancelInvoke(this, &operation);
}
bool Component::IsInvoking(const std::string& operation) const {
    return World::Get().routines().IsInvoking(this, operation);
}

bool Component::CallOperation(const std::string& operation, const Value& arg) {
    if (!_type) {
        Log::Errorf("{} has no registered operations (asked for {})", TypeName(), operation);
        return false;
    }
    void* self = nullptr;
    const OperationInfo* op = _type->FindOperation(operation, _type->selfFromObject(this), &self);
    if (!op) {
        Log::Errorf("{} has no operation {}", TypeName(), operation);
        return false;
    }
    std::string error;
    // threw starts true and is cleared only when the call returns, so a failure already logged by
    // SafeCall is not logged again below.
    bool ok = false, threw = true;
    // A throwing operation is logged by SafeCall and counts as failed.
    World::Get().SafeCall(*this, operation.c_str(), [&] {
        ok = op->call(self, arg, error);
        threw = false;
    });
    if (!ok && !threw) Log::Errorf("{}.{}: {}", TypeName(), operation, error);
    return ok;
}

} // namespace engine
