#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

/// Clips its children to its rectangle, for drawing (a scissor) and for the pointer alike: a scroll
/// view's viewport.
class RectMask final : public UIBehaviour {
public:
    RectMask() : UIBehaviour(RoleMask) {}
};

} // namespace engine
