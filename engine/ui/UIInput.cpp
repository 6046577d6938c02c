/*
 * Turns one pointer into press, drag and click calls on widgets, by hit-testing the canvases'
 * laid-out nodes. Process runs once a frame: it raycasts, stores the hovered object, then handles
 * press, drag and release in that order, so a quick tap can pass through all three in one frame.
 * Everything remembered between frames sits in the UIPointerState owned by UISystem, which
 * IsHovering and pressed only read, so they answer as of the last Process, while
 * IsPointerOverGameObject casts afresh.
 */
#include "engine/ui/UIInput.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace engine {

namespace {
UIPointerState& Pointer() {
    return UISystem::Get().pointer();
}

// The null test comes first, so callers may pass an empty reference; a disabled or dying widget
// counts as not wanting the event.
bool Wants(UIBehaviour* b, bool (UIBehaviour::*wants)() const) {
    return b && !b->IsDestroying() && b->IsActiveAndEnabled() && (b->*wants)();
}
} // namespace

std::vector<UIRaycastResult> UIInput::RaycastAll(Vector2 p) {
    std::vector<UIRaycastResult> hits;
    UISystem& ui = UISystem::Get();
    // Rectangles and clips are written by the layout pass, so they must be current before they are
    // tested.
    ui.EnsureLayout();
    auto canvases = ui.RootCanvases();
    for (auto ci = canvases.rbegin(); ci != canvases.rend(); ++ci) { // the last drawn is on top
        Canvas* canvas = *ci;
        const auto& nodes = canvas->nodes();
        const float scale = canvas->scale();
        // Node rectangles are in canvas units: at scale 2, pixel 300 is unit 150.
        const Vector2 c = p / scale;
        // Nodes are stored in drawing order, so walking backwards yields the top-most first.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            const UINode& n = *it;
            Graphic* g = n.graphic;
            if (!g || !g->raycastTarget || !n.blocksRaycasts || !g->IsEnabled() || g->IsDestroying())
                continue;
            if (!n.object->IsActiveInHierarchy()) continue;
            if (!n.rect->canvasRect().Contains(c)) continue;
            if (n.clipped && !n.clip.Contains(c)) continue;
            hits.push_back({g, n.object, canvas});
        }
    }
    return hits;
}

bool UIInput::IsPointerOverGameObject() {
    Vector3 m = Input::mousePosition();
    return !RaycastAll({m.x, m.y}).empty();
}

bool UIInput::IsHovering(const SceneObject& object) {
    SceneObject* h = Pointer().hovered.Get();
    for (Transform* t = h ? &h->transform() : nullptr; t; t = t->parent())
        if (&t->sceneObject() == &object) return true;
    return false;
}

UIBehaviour* UIInput::pressed() {
    return Pointer().pressing ? Pointer().press.Get() : nullptr;
}

float UIInput::dragThreshold() {
    // A 320 dpi screen gives 20 pixels; anything below 160 dpi keeps 10.
    return 10.0f * std::max(1.0f, Screen::dpi() / 160.0f);
}

// Walks from the object up to the root and returns the first willing behaviour, so a hit on a
// button's label finds the button.
UIBehaviour* UIInput::HandlerAbove(SceneObject* object, bool (UIBehaviour::*wants)() const) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->sceneObject().components())
            if (auto* b = dynamic_cast<UIBehaviour*>(c.get()); Wants(b, wants)) return b;
    return nullptr;
}

void UIInput::Process() {
    Vector3 m = Input::mousePosition();
    const Vector2 pos{m.x, m.y};
    auto hits = RaycastAll(pos);
    SceneObject* top = hits.empty() ? nullptr : hits.front().object;
    Pointer().hovered = Ref<SceneObject>(top);
    UIPointerState& s = Pointer();

    auto event = [&]() {
        PointerEventData e;
        e.position = pos;
        e.pressPosition = s.pressPosition;
        e.delta = pos - s.lastPosition;
        return e;
    };

    if (Input::GetMouseButtonDown(0)) {
        // Clears whatever an earlier press left, including hovered, which is therefore set again.
        s = UIPointerState{};
        s.hovered = Ref<SceneObject>(top);
        s.pressPosition = s.lastPosition = pos;
        if (top) {
            s.pressing = true;
            UIBehaviour* press = HandlerAbove(top, &UIBehaviour::HandlesPointerDown);
            if (!press) press = HandlerAbove(top, &UIBehaviour::HandlesClick);
            s.press = Ref<UIBehaviour>(press);
            s.eligibleForClick = press != nullptr;
            s.drag = Ref<UIBehaviour>(HandlerAbove(top, &UIBehaviour::HandlesDrag));
            PointerEventData e = event();
            if (UIBehaviour* p = s.press.Get()) p->OnPointerDown(e);
            if (UIBehaviour* d = s.drag.Get()) d->OnInitializePotentialDrag(e);
        }
    }

    // The release frame is included so that its last movement still reaches the drag before it
    // ends.
    if (s.pressing && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))) {
        UIBehaviour* drag = s.drag.Get();
        // The widget may have been disabled since the press; it then gets no begin or move calls.
        if (drag && !Wants(drag, &UIBehaviour::HandlesDrag)) drag = nullptr;
        if (drag && !s.dragging && (pos - s.pressPosition).Magnitude() >= dragThreshold()) {
            s.dragging = true;
            PointerEventData e = event();
            drag->OnBeginDrag(e);
            UIBehaviour* press = s.press.Get();
            if (press && press != drag) { // the drag takes over: no click
                press->OnPointerUp(e);
                s.press.Reset();
                s.eligibleForClick = false;
            }
        }
        if (drag && s.dragging && pos != s.lastPosition) drag->OnDrag(event());
    }

    if (s.pressing && Input::GetMouseButtonUp(0)) {
        PointerEventData e = event();
        UIBehaviour* press = s.press.Get();
        if (press) {
            press->OnPointerUp(e);
            // The handler is looked up again under the release point: sliding off the widget still
            // ends the press, but does not click.
            UIBehaviour* under = top ? HandlerAbove(top, &UIBehaviour::HandlesClick) : nullptr;
            if (s.eligibleForClick && under == press) press->OnPointerClick(e);
        }
        if (UIBehaviour* drag = s.drag.Get(); drag && s.dragging) drag->OnEndDrag(e);
        s.pressing = false;
        s.dragging = false;
        s.press.Reset();
        s.drag.Reset();
    } else if (s.pressing && !Input::GetMouseButton(0)) {
        s.pressing = false; // the press ended without a release we saw (input reset)
    }
    // Must follow the events above, whose delta is measured from the previous position.
    s.lastPosition = pos;

    // A held press keeps the pointer claimed even after it slides off the interface.
    Input::SetPointerOverInterface(top != nullptr || s.pressing);
}

void UIInput::Reset() {
    Pointer() = UIPointerState{};
}

} // namespace engine
