#pragma once

#include "engine/core/ContextSlot.h"
#include "engine/core/Object.h"
#include "engine/ui/PanelTracker.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UILayoutInputs.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class UIGLRenderer;
struct UIPointerState;
class FontAtlas;

/// The interface module: keeps the canvases and plugs into the frame. At the frame's start it lays every
/// canvas out and handles the pointer (UIInput); after the updates it lays out canvases that asked for it
/// and reports panels to the trace; when drawing it lays out, builds the draw list and draws it over the
/// 3D view into the current GL context. One per context.
class UISystem {
public:
    UISystem();
    ~UISystem();
    /// The current context's interface.
    static UISystem& Get() { return ContextSlot<UISystem>::Get(); }
    /// Tells the module that interface objects appeared, vanished or were switched on or off, so the next
    /// hit test lays the canvases out again first. Cheap; safe at any time.
    static void Invalidate() { ++Get()._epoch; }
    static uint64_t epoch() { return Get()._epoch; }

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    /// Active root canvases in drawing order (sort order, then creation order).
    std::vector<Canvas*> RootCanvases() const;
    /// Lays every active root canvas out now, but for those where nothing the pass reads changed since
    /// their last pass (which then left all as it found it): the same result at a fraction of the cost.
    void LayoutAll();
    /// Lays out the canvases whose objects changed since their last layout.
    void EnsureLayout();
    /// Lays `canvas` out again after this frame's updates.
    void RequestLayout(Canvas* canvas);
    /// Lays out and builds the frame's draw list (no GPU needed); the last one stays when nothing it was
    /// built from changed.
    const UIDrawList& BuildDrawList();
    /// How many times the draw list was built (not kept) so far.
    uint64_t drawListBuilds() const { return _drawListBuilds; }
    const UIDrawList& drawList() const { return _drawList; }

    /// Tags whose objects are reported as panels: the screen flow's five, and any added.
    const std::vector<std::string>& panelTags() const { return _panelTags; }
    void AddPanelTag(const std::string& tag);

    void Reset();
    UIPointerState& pointer() { return *_pointer; }
    FontAtlas& atlas() { return *_atlas; }

    // The frame's interface steps, called by the context.
    void FrameStart();
    void LateUpdate();
    /// Builds the frame's draw list before the scene draws; true when the interface covers the whole
    /// screen with opaque pixels, so the scene under it need not be drawn.
    bool PrepareRender();
    void Render();

private:
    struct Registered {
        Ref<Canvas> canvas;
        uint64_t order;
    };
    std::vector<Registered> _canvases;
    // Canvases under no other canvas, in registration order, as of a hierarchy generation and epoch.
    mutable std::vector<const Registered*> _roots;
    mutable uint64_t _rootsGeneration = 0, _rootsEpoch = 0;
    // The last answer of RootCanvases and what it was sorted from (each root's state and sort order).
    mutable std::vector<Canvas*> _sorted;
    mutable std::vector<int> _sortKey, _sortedKey;
    mutable bool _sortedValid = false;
    std::vector<Ref<Canvas>> _requested;
    uint64_t _nextOrder = 0;
    UIDrawList _drawList;
    UILayoutInputs _drawInputs, _drawScratch; // what the draw list was built from
    bool _drawListKept = false;               // _drawInputs describe _drawList
    uint64_t _drawListBuilds = 0;
    PanelTracker _panels;
    std::vector<std::string> _panelTags;
    // What the panels were last looked at under: nothing new to see while all of it stays the same.
    uint64_t _panelsGeneration = 0;
    size_t _panelsTagCount = 0;
    uint64_t _panelsEpoch = 0; // canvases come and go with a new epoch
    std::vector<Canvas*> _panelsCanvases;
    std::unique_ptr<UIGLRenderer> _gl;
    std::unique_ptr<UIPointerState> _pointer;
    std::unique_ptr<FontAtlas> _atlas;
    void* _glContext = nullptr;
    bool _prepared = false; // the draw list is this frame's
    bool _pointerFlagOwned = false;
    uint64_t _epoch = 1;
};

} // namespace engine
