/*
 * Works out a state from the interactable flag, the canvas groups above, the press flag and
 * hovering, and fades the target graphic's tint towards that state's colour. Pointer events only
 * set or clear _pressed; OnAfterUpdate reads the state anew on each call, so a change of flag or
 * group needs no notification. Lookups refreshes the cached groups and own graphic, and has to run
 * before either is read.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIInput.h"

namespace engine {

void Selectable::Lookups() const {
    // Components are added without a hierarchy change, so their count along the way is part of the key.
    size_t components = 0;
    for (const Transform* t = &transform(); t; t = t->parent())
        components += t->sceneObject().components().size();
    const uint64_t generation = World::Get().hierarchyGeneration();
    if (generation == _lookupGeneration && components == _lookupComponents) return;
    _groups.clear();
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->sceneObject().GetComponent<CanvasGroup>()) _groups.push_back(g);
    _ownGraphic = GetComponent<Graphic>();
    _lookupGeneration = generation;
    _lookupComponents = components;
}

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled() || IsDestroying()) return false;
    Lookups();
    // The list runs from this object upwards, so a group with ignoreParentGroups ends the walk
    // before those above it are asked, though its own flag still counts.
    for (const CanvasGroup* g : _groups) {
        if (!g->IsEnabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

SelectionState Selectable::currentState() const {
    // The order sets the precedence: a pressed widget that stops being interactable shows as
    // Disabled, and a press outranks hovering.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pressed) return SelectionState::Pressed;
    if (UIInput::IsHovering(sceneObject())) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    if (IsDestroying() || !sceneObject().IsActiveInHierarchy()) return GetComponent<Graphic>();
    Lookups();
    return _ownGraphic;
}

Color Selectable::TargetTint() const {
    Color c = normalColor;
    switch (currentState()) {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        c = highlightedColor;
        break;
    case SelectionState::Pressed:
        c = pressedColor;
        break;
    case SelectionState::Disabled:
        c = disabledColor;
        break;
    }
    return c * colorMultiplier;
}

void Selectable::ApplyTint(bool instant) {
    if (transition != SelectableTransition::ColorTint) return;
    Color target = TargetTint();
    if (instant || fadeDuration <= 0) {
        _tint = _fadeFrom = _fadeTo = target;
        // Counts the fade as finished, so the step below goes straight to _fadeTo.
        _fadeTime = fadeDuration;
    } else if (!(target == _fadeTo)) {
        // Starts from the tint now on show, so a change of state in mid-fade does not jump.
        _fadeFrom = _tint;
        _fadeTo = target;
        _fadeTime = 0;
    }
    if (_fadeTime < fadeDuration) {
        _fadeTime += Time::unscaledDeltaTime();
        // With fadeDuration 0.1, a first frame of 0.02 seconds moves the tint a fifth of the way.
        _tint = Color::Lerp(_fadeFrom, _fadeTo, fadeDuration > 0 ? _fadeTime / fadeDuration : 1.0f);
    } else {
        _tint = _fadeTo;
    }
    if (Graphic* g = Target()) g->SetTint(_tint);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) _pressed = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Cleared without asking IsInteractable, so a widget disabled during a press does not stay
    // pressed.
    _pressed = false;
}

void Selectable::OnCreate() {
    UIBehaviour::OnCreate();
    ApplyTint(true);
}

void Selectable::OnEnable() {
    // No fade here: the tint from before it was disabled is out of date.
    ApplyTint(true);
}

void Selectable::OnDisable() {
    // The press is dropped with the widget, and the graphic goes back to white so that it does not
    // keep the last state's tint.
    _pressed = false;
    if (transition == SelectableTransition::ColorTint)
        if (Graphic* g = Target()) g->SetTint(Color::white());
}

void Selectable::OnAfterUpdate() {
    ApplyTint(false);
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::SelectableTransition);

ENGINE_REFLECT(engine::Selectable) {
    using engine::Selectable;
    type.Field("interactable", &Selectable::interactable);
    type.Field("transition", &Selectable::transition);
    type.Field("targetGraphic", &Selectable::targetGraphic);
    type.Field("normalColor", &Selectable::normalColor);
    type.Field("highlightedColor", &Selectable::highlightedColor);
    type.Field("pressedColor", &Selectable::pressedColor);
    type.Field("disabledColor", &Selectable::disabledColor);
    type.Field("colorMultiplier", &Selectable::colorMultiplier);
    type.Field("fadeDuration", &Selectable::fadeDuration);
    type.Operation("SetInteractable", &Selectable::SetInteractable);
}
