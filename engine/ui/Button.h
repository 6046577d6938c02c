#pragma once

#include "engine/core/Event.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A press released over the same button clicks it: `onClick` (the scene's calls, then its code
/// listeners) and then `clicked` run, unless the button is not interactable. A press that turns into a
/// drag of a scroll view around the button does not click.
class Button : public Selectable {
public:
    SceneEvent onClick;
    Event<> clicked;

    /// Clicks the button as the pointer would (nothing when it is not interactable).
    void Click();

    bool HandlesClick() const override { return true; }
    void OnPointerClick(const PointerEventData& e) override;
};

} // namespace engine
