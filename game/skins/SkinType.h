/*
 * Tells ball skins from character skins; saves store these numbers.
 */
#pragma once

#include "engine/core/EnumNames.h"

namespace Vantoro {

ENGINE_ENUM(SkinType, Character = 0, Ball = 1);

} // namespace Vantoro
