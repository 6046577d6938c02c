#pragma once

#include <cstdint>

namespace Vantoro {

enum class SkinType : std::int32_t {
    Character = 0,
    Ball = 1,
};

} // namespace Vantoro
