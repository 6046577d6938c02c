#pragma once

#include "engine/ui/UIDrawList.h"

#include <vector>

namespace engine {

class Canvas;
class UILayoutInputs;

/// Turns laid-out canvases into a draw list: every active, enabled graphic in drawing order, with its
/// tint and canvas-group alpha, clipped by the masks above it; graphics entirely clipped away or off the
/// screen are left out.
class UIRenderer {
public:
    static void Build(const std::vector<Canvas*>& canvases, UIDrawList& out);
    /// Adds what Build reads of `canvas` beyond its last layout pass (graphics, tints, shadows); false
    /// when a graphic there cannot tell, so the list must be built anew.
    static bool ReadDrawInputs(const Canvas& canvas, UILayoutInputs& in);
};

} // namespace engine
