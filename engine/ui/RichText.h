#pragma once

#include "engine/ui/Text.h"

namespace engine {

/// A text label that reads markup by default: <color=...>, <b>, <i>, <size=N>, nested.
class RichText final : public Text {
public:
    RichText() : Text(true) {}
};

} // namespace engine
