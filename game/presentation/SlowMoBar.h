#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace Vantoro {

/// Shows the slow-motion charge bar only while the game is slowed (an aim past its threshold, a
/// tutorial hint, the final shot): a full bar on screen the rest of the run tells the player nothing.
/// The fill itself follows the charge through the slow motion's charge events.
class SlowMoBar : public engine::Component {
public:
    /// The group faded in and out; the one on this object when the scene leaves it empty.
    engine::Ref<engine::CanvasGroup> group;
    /// Seconds of real time a fade takes.
    float fadeTime = 0.12f;

    /// True while the time scale is off normal speed, as the slow motion counts it.
    static bool Slowed();

    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace Vantoro
