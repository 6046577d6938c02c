#pragma once

#include "engine/ui/UIDrawList.h"

#include <vector>

namespace engine {

class Canvas;

/// Turns laid-out canvases into a draw list: every active, enabled graphic in drawing order, with its
/// tint and canvas-group alpha, clipped by the masks above it; graphics entirely clipped away or off the
/// screen are left out.
class UIRenderer {
public:
    static void Build(const std::vector<Canvas*>& canvases, UIDrawList& out);
};

} // namespace engine
