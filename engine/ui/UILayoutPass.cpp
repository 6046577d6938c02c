/*
 * Computes where every active object of a canvas lies, and remembers what it read so that an
 * unchanged canvas can be skipped. Gather flattens the object tree into canvas._nodes, parents
 * before children, and the later steps are plain loops over that array: backwards to collect
 * sizes, forwards to hand them out and place rectangles. Results go into each UIRect and UINode.
 * NeedsRun compares the current inputs with those stored by the last Run, and relies on that run's
 * node and behaviour lists.
 */
#include "engine/ui/UILayoutPass.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UILayoutInputs.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

namespace engine {

namespace {
// The component as an interface behaviour, or null. Whether a type is one never changes, so the cast
// is made once per type and remembered (by type, not by instance: no state to reset).
UIBehaviour* AsBehaviour(Component* c) {
    static std::unordered_map<const std::type_info*, bool> known;
    const std::type_info* type = &typeid(*c);
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, dynamic_cast<UIBehaviour*>(c) != nullptr).first;
    return it->second ? static_cast<UIBehaviour*>(c) : nullptr;
}
} // namespace

// Appends the object and then its subtree, depth first. An inactive or dying object drops its
// whole subtree.
void UILayoutPass::Visit(SceneObject& o, int parent, Canvas& canvas) {
    if (!o.IsActiveInHierarchy() || o.IsDestroying()) return;
    std::vector<UINode>& nodes = canvas._nodes;
    // UIRect is final: its exact type is what GetComponent's cast would find, at a fraction of the cost.
    UIRect* rect = nullptr;
    for (const auto& c : o.components())
        if (!c->IsRemoved() && typeid(*c) == typeid(UIRect)) {
            rect = static_cast<UIRect*>(c.get());
            break;
        }
    if (!rect) rect = o.AddComponent<UIRect>(); // interface objects always have one
    if (!rect) return;
    int index = static_cast<int>(nodes.size());
    nodes.emplace_back();
    {
        // This reference is confined to the block because the recursion below grows the vector and
        // may move its elements.
        UINode& n = nodes.back();
        n.rect = rect;
        n.object = &o;
        n.parent = parent;
        // The object's behaviours form one contiguous run in canvas._behaviours, given by this
        // start and behaviourCount; it is closed before the children add theirs.
        n.firstBehaviour = static_cast<int>(canvas._behaviours.size());
        for (const auto& c : o.components()) {
            UIBehaviour* u = AsBehaviour(c.get());
            if (!u) continue;
            canvas._behaviours.push_back(u); // disabled ones too: switching one on changes the pass
            if (c->IsDestroying() || !c->IsEnabled()) continue;
            uint32_t role = u->uiRole();
            // The first enabled component of a role wins, in component order; later ones of the
            // same role are ignored.
            if ((role & UIBehaviour::RoleGraphic) && !n.graphic) n.graphic = static_cast<Graphic*>(u);
            if ((role & UIBehaviour::RoleLayoutGroup) && !n.group) n.group = static_cast<LayoutGroup*>(u);
            if ((role & UIBehaviour::RoleLayoutElement) && !n.element)
                n.element = static_cast<LayoutElement*>(u);
            if ((role & UIBehaviour::RoleSizeFitter) && !n.fitter)
                n.fitter = static_cast<ContentSizeFitter*>(u);
            if ((role & UIBehaviour::RoleMask) && !n.mask) n.mask = static_cast<RectMask*>(u);
            if ((role & UIBehaviour::RoleCanvasGroup) && !n.canvasGroup)
                n.canvasGroup = static_cast<CanvasGroup*>(u);
            if ((role & UIBehaviour::RoleShadow) && !n.shadow) n.shadow = static_cast<Shadow*>(u);
            if (role & UIBehaviour::RoleSelectable) canvas._prepare.push_back(u);
        }
        n.behaviourCount = static_cast<int>(canvas._behaviours.size()) - n.firstBehaviour;
    }
    // Index loop: the children list stays put, but nodes may reallocate.
    const auto& children = o.transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        Visit(children[i]->sceneObject(), index, canvas);
    // One past the last descendant. With root 0, child 1, grandchild 2 and child 3, the ends are
    // 4, 3, 3 and 4. It is written through the index since nodes may have moved.
    nodes[static_cast<size_t>(index)].end = static_cast<int>(nodes.size());
}

void UILayoutPass::Gather(Canvas& canvas) {
    canvas._nodes.clear();
    canvas._behaviours.clear();
    canvas._prepare.clear();
    Visit(canvas.sceneObject(), -1, canvas);
    // Sliders and friends place their parts before sizes are gathered.
    for (UIBehaviour* u : canvas._prepare)
        u->OnBeforeLayout();
}

// Writes the inputs in a fixed order, so two runs over the same node list compare word for word. A
// field that the pass starts to read must be added here, or NeedsRun will miss changes to it.
void UILayoutPass::ReadInputs(const Canvas& canvas, UILayoutInputs& in) {
    in.Clear();
    in.AddWord(static_cast<uint32_t>(Screen::width()));
    in.AddWord(static_cast<uint32_t>(Screen::height()));
    in.AddWord(static_cast<uint32_t>(canvas.scaleMode));
    in.AddVector(canvas.referenceResolution);
    in.AddFloat(canvas.matchWidthOrHeight);
    in.AddFloat(canvas.scaleFactor);
    for (const UINode& n : canvas._nodes) {
        const UIRect& r = *n.rect;
        in.AddVector(r.anchorMin);
        in.AddVector(r.anchorMax);
        in.AddVector(r.pivot);
        in.AddVector(r.anchoredPosition);
        in.AddVector(r.sizeDelta);
        const Vector3 s = n.object->transform().localScale();
        in.AddFloat(s.x);
        in.AddFloat(s.y);
        // The behaviour list dates from the last Gather, so the count reveals a component added or
        // removed since.
        in.AddWord(static_cast<uint32_t>(n.object->components().size()));
        for (int i = 0; i < n.behaviourCount; ++i) {
            const UIBehaviour* u = canvas._behaviours[static_cast<size_t>(n.firstBehaviour + i)];
            // Bit 0 is enabled and bit 1 destroying, so a component that is both gives 3.
            in.AddWord(uint32_t{u->IsEnabled()} | uint32_t{u->IsDestroying()} << 1);
            u->AddLayoutInputs(in);
        }
    }
}

bool UILayoutPass::NeedsRun(Canvas& canvas) {
    // These tests come before anything touches the nodes, which hold plain pointers to objects
    // that may have gone since.
    if (!canvas._settled || canvas._layoutCount == 0 || canvas._layoutEpoch != UISystem::epoch() ||
        canvas._layoutGeneration != World::Get().hierarchyGeneration())
        return true; // objects came, went or moved: the node list itself is out of date
    // Run would return at once for such a canvas.
    if (canvas.IsDestroying() || !canvas.sceneObject().IsActiveInHierarchy()) return false;
    // Preparation can move rectangles that are read next, so it has to come first. The enabled
    // test is repeated because the list was collected in an earlier pass.
    for (UIBehaviour* u : canvas._prepare)
        if (u->IsEnabled() && !u->IsDestroying()) u->OnBeforeLayout();
    ReadInputs(canvas, canvas._scratch);
    return !(canvas._scratch == canvas._inputs);
}

void UILayoutPass::LayoutChildren(const std::vector<UINode>& nodes, int index, std::vector<UIRect*>& out) {
    out.clear();
    const UINode& n = nodes[static_cast<size_t>(index)];
    // Jumping to each child's end skips its descendants, so only direct children are visited. An
    // ignored child is left out together with its subtree, which is still laid out by its own
    // anchors.
    for (int j = index + 1; j < n.end; j = nodes[static_cast<size_t>(j)].end) {
        const UINode& c = nodes[static_cast<size_t>(j)];
        if (c.element && c.element->ignoreLayout) continue;
        out.push_back(c.rect);
    }
}

// Fills minimum, preferred and flexible size for one axis (0 is x, 1 is y). Going backwards means
// a group's children have their sizes stored before the group is asked for its own.
void UILayoutPass::CalculateInput(std::vector<UINode>& nodes, int axis) {
    std::vector<UIRect*> children;
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) { // children before parents
        UINode& n = nodes[static_cast<size_t>(i)];
        UIRect& r = *n.rect;
        float mn = 0, pref = 0, flex = 0;
        if (n.group) {
            LayoutChildren(nodes, i, children);
            n.group->CalculateLayoutInput(axis, r, children);
            mn = std::max(mn, n.group->totalMinSize(axis));
            pref = std::max(pref, n.group->totalPreferredSize(axis));
            flex = std::max(flex, n.group->totalFlexibleSize(axis));
        }
        if (n.graphic) {
            // A graphic that leaves these at -1 has no say, since the maximum with 0 or the
            // group's value wins.
            float gm = -1, gp = -1, gf = -1;
            n.graphic->CalculateLayoutInput(axis, r, gm, gp, gf);
            mn = std::max(mn, gm);
            pref = std::max(pref, gp);
            flex = std::max(flex, gf);
        }
        if (n.element) { // a layout element outranks the rest
            // A negative value means the element does not set that size; zero is a real override.
            if (n.element->min(axis) >= 0) mn = n.element->min(axis);
            if (n.element->preferred(axis) >= 0) pref = n.element->preferred(axis);
            if (n.element->flexible(axis) >= 0) flex = n.element->flexible(axis);
        }
        r._min[axis] = mn;
        // Preferred never falls below minimum: an element with minimum 60 and preferred 50 stores
        // 60.
        r._pref[axis] = std::max(pref, mn);
        r._flex[axis] = flex;
    }
}

void UILayoutPass::SetSizes(Canvas& canvas, std::vector<UINode>& nodes, int axis) {
    std::vector<UIRect*> children;
    for (size_t i = 0; i < nodes.size(); ++i) { // parents before children
        UINode& n = nodes[i];
        UIRect& r = *n.rect;
        float parentSize = 0;
        if (n.parent < 0) {
            // The root takes the screen's size in canvas units, whatever its own anchors say.
            r._size[axis] = axis ? canvas._size.y : canvas._size.x;
        } else {
            parentSize = nodes[static_cast<size_t>(n.parent)].rect->_size[axis];
            float span = axis ? r.anchorMax.y - r.anchorMin.y : r.anchorMax.x - r.anchorMin.x;
            // With a parent of 800, anchors at 0.25 and 0.75 and a sizeDelta of -20, the size is
            // 400 - 20 = 380.
            r._size[axis] = parentSize * span + (axis ? r.sizeDelta.y : r.sizeDelta.x);
            if (n.fitter) n.fitter->SetLayout(axis, r, parentSize);
        }
        // A group needs its own final size before it can share it out. Each child's size is
        // computed again from anchors and sizeDelta when the loop reaches it, so a group's result
        // lasts only through those fields.
        if (n.group) {
            LayoutChildren(nodes, static_cast<int>(i), children);
            n.group->SetLayout(axis, r, children);
        }
    }
}

// Runs parents first, as each node builds on its parent's rectangle, scale, offset, clip and group
// flags.
void UILayoutPass::Place(Canvas& canvas, std::vector<UINode>& nodes) {
    Ref<Canvas> self(&canvas);
    for (size_t i = 0; i < nodes.size(); ++i) {
        UINode& n = nodes[i];
        UIRect& r = *n.rect;
        r._canvas = self;
        r._pixelScale = canvas._scale;
        if (n.parent < 0) {
            r._local = {0, 0, canvas._size.x, canvas._size.y};
            r._scale = {1, 1};
            r._offset = {0, 0};
            r._canvasRect = r._local;
        } else {
            const UINode& pn = nodes[static_cast<size_t>(n.parent)];
            const UIRect& p = *pn.rect;
            const LayoutRect& pl = p._local;
            Vector2 amin{pl.x + pl.width * r.anchorMin.x, pl.y + pl.height * r.anchorMin.y};
            Vector2 amax{pl.x + pl.width * r.anchorMax.x, pl.y + pl.height * r.anchorMax.y};
            Vector2 size = (amax - amin) + r.sizeDelta;
            // The pivot sits between the anchors: with anchors at 200 and 600, pivot 0.5 and no
            // anchoredPosition it is 400, and a width of 380 then starts at 400 - 190 = 210.
            Vector2 pivotPos{amin.x + (amax.x - amin.x) * r.pivot.x + r.anchoredPosition.x,
                             amin.y + (amax.y - amin.y) * r.pivot.y + r.anchoredPosition.y};
            Vector2 lo{pivotPos.x - size.x * r.pivot.x, pivotPos.y - size.y * r.pivot.y};
            r._local = {lo.x, lo.y, size.x, size.y};
            Vector3 s = n.object->transform().localScale();
            r._scale = {s.x * p._scale.x, s.y * p._scale.y};
            // Scaling about the pivot maps x to x * s + pivot * (1 - s), followed by the parent's
            // mapping. With pivot 100, scale 2 and an unscaled parent the offset is -100, so 100
            // stays at 100.
            r._offset = {pivotPos.x * (1 - s.x) * p._scale.x + p._offset.x,
                         pivotPos.y * (1 - s.y) * p._scale.y + p._offset.y};
            Vector2 a = r.LocalToCanvas(lo), b = r.LocalToCanvas(lo + size);
            // A negative scale swaps the corners, hence the sorting.
            r._canvasRect = LayoutRect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                                   {std::max(a.x, b.x), std::max(a.y, b.y)});
            n.alpha = pn.alpha;
            n.interactable = pn.interactable;
            n.blocksRaycasts = pn.blocksRaycasts;
            // A mask clips the nodes below it, not its own; nested masks intersect.
            n.clipped = pn.clipped || pn.mask;
            if (pn.mask)
                n.clip = pn.clipped ? pn.clip.Intersect(p._canvasRect) : p._canvasRect;
            else
                n.clip = pn.clip;
        }
        // Groups multiply down the tree: 0.5 inside 0.5 gives 0.25, or 0.5 when the inner one
        // ignores its parents.
        if (n.canvasGroup) {
            const CanvasGroup& g = *n.canvasGroup;
            if (g.ignoreParentGroups) {
                n.alpha = Mathf::Clamp01(g.alpha);
                n.interactable = g.interactable;
                n.blocksRaycasts = g.blocksRaycasts;
            } else {
                n.alpha *= Mathf::Clamp01(g.alpha);
                n.interactable = n.interactable && g.interactable;
                n.blocksRaycasts = n.blocksRaycasts && g.blocksRaycasts;
            }
        }
    }
}

void UILayoutPass::Run(Canvas& canvas) {
    if (canvas.IsDestroying() || !canvas.sceneObject().IsActiveInHierarchy()) return;
    // Stamped before gathering, so a change that advances either counter during the pass makes
    // NeedsRun ask for another.
    canvas._layoutEpoch = UISystem::epoch();
    canvas._layoutGeneration = World::Get().hierarchyGeneration();
    canvas._scale = canvas.ScaleFor(Screen::width(), Screen::height());
    canvas._size = {Screen::width() / canvas._scale, Screen::height() / canvas._scale};
    Gather(canvas);
    ReadInputs(canvas, canvas._scratch);
    // Axis x is finished before y starts, so a height may depend on the final width.
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInput(canvas._nodes, axis);
        SetSizes(canvas, canvas._nodes, axis);
    }
    Place(canvas, canvas._nodes);
    // Groups and fitters write their children's fields: only a pass that wrote nothing new may be skipped
    // next time.
    ReadInputs(canvas, canvas._inputs);
    // Equal words before and after mean the pass changed none of its own inputs. Otherwise the
    // next NeedsRun returns true, and passes repeat until one changes nothing.
    canvas._settled = canvas._inputs == canvas._scratch;
    ++canvas._layoutCount;
}

} // namespace engine
