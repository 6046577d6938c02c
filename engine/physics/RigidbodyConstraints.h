#pragma once

#include "engine/core/EnumNames.h"

namespace engine {

/// Axes along which a rigid body may not move or turn (world axes); flags that combine with |.
ENGINE_ENUM(RigidbodyConstraints, None = 0, FreezePositionX = 1 << 1, FreezePositionY = 1 << 2,
            FreezePositionZ = 1 << 3, FreezeRotationX = 1 << 4, FreezeRotationY = 1 << 5,
            FreezeRotationZ = 1 << 6, FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
            FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
            FreezeAll = FreezePosition | FreezeRotation);

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
/// True when every flag of `flags` is set in `set`.
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<int>(set) & static_cast<int>(flags)) == static_cast<int>(flags);
}

} // namespace engine
