#pragma once

#include "game/foundation/nrbf/ArrayObject.h"
#include "game/foundation/nrbf/ClassObject.h"
#include "game/foundation/nrbf/StringObject.h"
#include "game/foundation/nrbf/Value.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace CommonUI::Nrbf {

/// An object graph: every class, array and string object lives here and values point at them by
/// handle, so shared objects and cycles need no ownership between objects.
class Graph {
public:
    using Object = std::variant<ClassObject, ArrayObject, StringObject>;

    /// The root object of the stream.
    Value root;

    ObjectRef Add(Object object);
    Value AddString(std::string text) { return Add(StringObject{std::move(text)}); }
    Value AddClass(ClassObject object) { return Add(std::move(object)); }
    Value AddArray(ArrayObject array) { return Add(std::move(array)); }

    std::size_t Size() const { return _size; }
    /// Throws std::out_of_range for a handle of another graph.
    const Object& At(ObjectRef ref) const;
    Object& At(ObjectRef ref) { return const_cast<Object&>(static_cast<const Graph*>(this)->At(ref)); }

    /// The object a value points at when it is of that kind; null otherwise (also for a null value).
    const ClassObject* Class(const Value& value) const { return Find<ClassObject>(value); }
    const ArrayObject* Array(const Value& value) const { return Find<ArrayObject>(value); }
    const std::string* String(const Value& value) const {
        const auto* string = Find<StringObject>(value);
        return string ? &string->text : nullptr;
    }
    ClassObject* Class(const Value& value) { return Find<ClassObject>(value); }
    ArrayObject* Array(const Value& value) { return Find<ArrayObject>(value); }

private:
    template <class T> const T* Find(const Value& value) const {
        const auto ref = value.AsObject();
        if (!ref || ref->index >= _size) return nullptr;
        return std::get_if<T>(&Slot(ref->index));
    }
    template <class T> T* Find(const Value& value) {
        return const_cast<T*>(static_cast<const Graph*>(this)->Find<T>(value));
    }

    // Fixed-size chunks: a growing graph never copies all its objects.
    static constexpr std::uint32_t kChunkBits = 6;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
    const Object& Slot(std::uint32_t index) const {
        return _chunks[index >> kChunkBits][index & (kChunkSize - 1)];
    }

    std::vector<std::vector<Object>> _chunks;
    std::size_t _size = 0;
};

} // namespace CommonUI::Nrbf
