#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace Vantoro {

/// The moving picture of a hint: a hand that presses at `from`, slides to `to` and lifts, over and
/// over. It runs on real time, so the slow motion of the hints does not slow it down.
class TutorialGesture : public engine::Component {
public:
    engine::Vector2 from;
    engine::Vector2 to;
    /// Real seconds of one press, slide and lift.
    float period = 1.6f;
    /// With it set the hand slides out and back (sideways steering) instead of lifting at the end.
    bool pingPong = false;

    /// Where the hand is and how opaque, `phase` in [0, 1) of one period.
    engine::Vector2 PositionAt(float phase) const;
    float AlphaAt(float phase) const;

    void OnEnable() override;
    void OnUpdate() override;

private:
    float _startTime = 0;
};

} // namespace Vantoro
