#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

#include <functional>

namespace Vantoro {

/// Taps in the lower third of the screen and upward flicks above it, as events.
class InputManager : public engine::Component {
public:
    using ClickInputEventHandler = std::function<void(engine::Vector3 position)>;
    using SwipeInputEventHandler =
        std::function<void(engine::Vector3 startPosition, engine::Vector3 endPosition)>;

    /// A tap in the left half of the lower third (the pairing is crossed on purpose).
    engine::Event<engine::Vector3> RightPressed;
    /// A tap in the right half of the lower third.
    engine::Event<engine::Vector3> LeftPressed;
    /// The release of an upward swipe that began above the lower third: press and release positions.
    engine::Event<engine::Vector3, engine::Vector3> Flicked;
    /// Upward travel, in pixels, that a release must exceed to count as a flick.
    float swipeInputTriggerThresholdY = 100;

    void OnUpdate() override;

private:
    bool _isShootInputDown = false;
    engine::Vector3 _initialClick;
};

} // namespace Vantoro
