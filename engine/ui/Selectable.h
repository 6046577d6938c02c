#pragma once

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

#include <vector>

namespace engine {

class CanvasGroup;
class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
ENGINE_ENUM(SelectableTransition, None, ColorTint);

/// Base of the widgets the user operates (buttons, sliders): interactable or not, and a colour tint of
/// the target graphic per state (normal, highlighted while the pointer is over it, pressed, disabled),
/// faded over `fadeDuration` real seconds. A CanvasGroup above with interactable off disables it too.
class Selectable : public UIBehaviour {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    Ref<Graphic> targetGraphic; // default: the graphic on the same object
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;

    /// Interactable, enabled, active, and not disabled by a canvas group.
    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }
    SelectionState currentState() const;
    bool IsPressed() const { return _pressed; }

    bool HandlesPointerDown() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterUpdate() override;

protected:
    Selectable() : UIBehaviour(RoleSelectable) {}
    Graphic* Target() const;

private:
    Color TargetTint() const;
    void ApplyTint(bool instant);
    // The first canvas group on this object and on each one above, and the graphic on this object, found
    // again only when the hierarchy or the components along the way changed (a look-up per frame and
    // widget cost more than the rest of the tint).
    void Lookups() const;
    mutable std::vector<CanvasGroup*> _groups;
    mutable Graphic* _ownGraphic = nullptr;
    mutable uint64_t _lookupGeneration = 0;
    mutable size_t _lookupComponents = 0;
    bool _pressed = false;
    Color _tint = Color::white();
    Color _fadeFrom = Color::white();
    Color _fadeTo = Color::white();
    float _fadeTime = 0;
};

} // namespace engine
