#pragma once

#include <string>
#include <typeinfo>

namespace CommonUI {

/// Readable class names for messages and default names: the reflected name when the type is
/// registered, else the demangled C++ name.
class TypeNames {
public:
    /// With namespaces: "Vantoro::GoalKeeper::DiveState".
    static std::string Full(const std::type_info& type);
    /// Without namespaces: "DiveState".
    static std::string Short(const std::type_info& type);
    /// Drops everything up to the last "::" outside template arguments.
    static std::string StripNamespaces(const std::string& fullName);
};

} // namespace CommonUI
