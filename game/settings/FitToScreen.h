#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// Shrinks a panel's card to fit a screen too short or too narrow for it (a phone turned sideways),
/// keeping a margin; it never grows past its authored size.
class FitToScreen : public engine::Component {
public:
    /// Share of the parent's size the card may take.
    float margin = 0.94f;
    void OnUpdate() override;
};

} // namespace Vantoro
