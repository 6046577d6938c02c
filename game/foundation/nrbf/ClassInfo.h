#pragma once

#include "game/foundation/nrbf/TypeInfo.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CommonUI::Nrbf {

struct MemberInfo {
    std::string name;
    TypeInfo type;
    bool operator==(const MemberInfo&) const = default;
};

/// The layout of a class record: full type name, library (empty for the runtime's core library),
/// members in stream order. Streams may omit member types; then every value is a record of its own.
struct ClassInfo {
    std::string name;
    std::string library;
    std::vector<MemberInfo> members;
    bool hasMemberTypes = true;

    std::optional<std::size_t> FindMember(std::string_view memberName) const {
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i].name == memberName) return i;
        return std::nullopt;
    }

    bool operator==(const ClassInfo&) const = default;
};

} // namespace CommonUI::Nrbf
