#pragma once

#include "engine/core/Result.h"
#include "game/foundation/nrbf/Error.h"

namespace CommonUI::Nrbf {

/// A value or the stream error that prevented it.
template <class T> using Result = engine::Result<T, Error>;

} // namespace CommonUI::Nrbf
