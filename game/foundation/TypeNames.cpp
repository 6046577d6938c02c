/*
 * Turns a type's run-time information into a readable name, asking the engine's type registry
 * first and the C++ ABI demangler second; Short is Full with the namespaces cut off.
 */
#include "game/foundation/TypeNames.h"

#include "engine/core/TypeRegistry.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeindex>

namespace CommonUI {

std::string TypeNames::Full(const std::type_info& type) {
    if (const engine::TypeInfo* t = engine::TypeRegistry::Find(std::type_index(type))) return t->name;
    int status = 0;
    // The demangler allocates with malloc, so the buffer must go back through free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeNames::Short(const std::type_info& type) {
    return StripNamespaces(Full(type));
}

// Depth counts open brackets, so "A::B<C::D>" moves start to 3 only and gives "B<C::D>".
std::string TypeNames::StripNamespaces(const std::string& fullName) {
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < fullName.size(); ++i) {
        char ch = fullName[i];
        if (ch == '<' || ch == '(')
            ++depth;
        else if (ch == '>' || ch == ')')
            --depth;
        else if (depth == 0 && ch == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return fullName.substr(start);
}

} // namespace CommonUI
