#pragma once

#include "game/foundation/nrbf/ClassInfo.h"
#include "game/foundation/nrbf/Value.h"

#include <memory>
#include <string_view>
#include <vector>

namespace CommonUI::Nrbf {

/// An object of a class: its layout (shared by every object of the class) and one value per member.
/// A value type (struct, enum, key/value pair) is written in place wherever it is used instead of
/// being referenced.
struct ClassObject {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> values;
    bool valueType = false;

    const Value* Member(std::string_view name) const {
        if (!info) return nullptr;
        const auto index = info->FindMember(name);
        return index && *index < values.size() ? &values[*index] : nullptr;
    }
    Value* Member(std::string_view name) {
        return const_cast<Value*>(static_cast<const ClassObject*>(this)->Member(name));
    }
};

} // namespace CommonUI::Nrbf
