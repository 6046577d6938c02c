#pragma once

#include "engine/core/Color.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

/// Draws the graphic on the same object once more beneath itself, offset and in one colour: a drop
/// shadow, or with `outline` an outline (four offsets).
class Shadow final : public UIBehaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{3, -3};
    bool outline = false;

    Shadow() : UIBehaviour(RoleShadow) {}
};

} // namespace engine
