#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

class UIRect;
class UILayoutInputs;

/// What the pointer did, in screen pixels (x from the left edge, y from the bottom edge).
struct PointerEventData {
    Vector2 position;      // now
    Vector2 pressPosition; // where the press began
    Vector2 delta;         // since the last event
};

/// Base of the interface components. Widgets that take the pointer override the handlers and say so with
/// Handles*(); the event system sends a press to the nearest such widget at or above the widget hit.
/// Every interface object has a UIRect; one is added on creation when missing.
class UIBehaviour : public Component {
public:
    /// Kinds the layout and drawing passes look for (one dynamic cast per component instead of many).
    enum Role : uint32_t {
        RoleGraphic = 1u << 0,
        RoleLayoutGroup = 1u << 1,
        RoleLayoutElement = 1u << 2,
        RoleSizeFitter = 1u << 3,
        RoleMask = 1u << 4,
        RoleCanvasGroup = 1u << 5,
        RoleSelectable = 1u << 6,
        RoleCanvas = 1u << 7,
        RoleShadow = 1u << 8,
    };
    uint32_t uiRole() const { return _role; }

    virtual bool HandlesPointerDown() const { return false; }
    virtual bool HandlesClick() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    /// A press landed on this drag handler; a drag may follow once the pointer moves far enough.
    virtual void OnInitializePotentialDrag(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    /// Runs before each layout pass while active (sliders place their fill and handle here).
    virtual void OnBeforeLayout() {}
    /// Adds every field of this component that the layout pass reads (sizes, spacing, text...), so that a
    /// change of any of them, however it was written, lays its canvas out again.
    virtual void AddLayoutInputs(UILayoutInputs&) const {}

    /// The rectangle of this object (added when missing; null only while the object is being destroyed).
    UIRect* uiRect();
    void OnCreate() override;
    ~UIBehaviour() override;

protected:
    explicit UIBehaviour(uint32_t role) : _role(role) {}

private:
    uint32_t _role;
};

} // namespace engine
