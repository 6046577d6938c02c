#pragma once

#include "game/foundation/nrbf/TypeInfo.h"
#include "game/foundation/nrbf/Value.h"

#include <cstdint>
#include <vector>

namespace CommonUI::Nrbf {

/// Array shapes of the stream; the Offset forms carry lower bounds.
enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// An array: shape, element type, one length per dimension and the elements in row-major order.
struct ArrayObject {
    ArrayShape shape = ArrayShape::Single;
    TypeInfo elementType;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;
    std::vector<Value> elements;

    static ArrayObject Single(TypeInfo elementType, std::vector<Value> elements) {
        ArrayObject array;
        array.elementType = std::move(elementType);
        array.lengths = {static_cast<std::int32_t>(elements.size())};
        array.elements = std::move(elements);
        return array;
    }
};

} // namespace CommonUI::Nrbf
