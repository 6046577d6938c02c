/*
 * Runs the interface's share of a frame: FrameStart lays out and handles the pointer, LateUpdate
 * serves requested layouts and checks panels, PrepareRender builds the draw list and Render draws
 * it. Much of the work is skipped by comparison: the epoch and the hierarchy generation tell
 * whether the cached roots and panels still hold, and recorded inputs tell whether the draw list
 * does. Code that changes the canvas list must raise the epoch, because _roots points into that
 * list.
 */
#include "engine/ui/UISystem.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UIGLRenderer.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILayoutInputs.h"
#include "engine/ui/UIRenderer.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

UISystem::UISystem()
    : _panelTags{"MainMenuPanel", "GameplayPanel", "FinalShootPanel", "WinPanel", "LosePanel"},
      _pointer(std::make_unique<UIPointerState>()), _atlas(std::make_unique<FontAtlas>()) {}

UISystem::~UISystem() {
    Reset();
}

void UISystem::AddCanvas(Canvas* canvas) {
    // Adding a canvas twice is harmless: the first registration and its place in the order stay.
    for (const auto& r : _canvases)
        if (r.canvas.Get() == canvas) return;
    _canvases.push_back({Ref<Canvas>(canvas), _nextOrder++});
    Invalidate();
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    // Entries whose canvas no longer exists are swept out along with the one asked for.
    _canvases.erase(
        std::remove_if(_canvases.begin(), _canvases.end(),
                       [&](const Registered& r) { return !r.canvas || r.canvas.Get() == canvas; }),
        _canvases.end());
    Invalidate();
}

std::vector<Canvas*> UISystem::RootCanvases() const {
    // Which canvas sits under which only changes with the hierarchy or the list of canvases.
    const uint64_t generation = World::Get().hierarchyGeneration();
    if (generation != _rootsGeneration || _epoch != _rootsEpoch) {
        _roots.clear();
        for (const auto& r : _canvases)
            if (Canvas* c = r.canvas.Get(); c && !c->IsDestroying() && c->IsRootCanvas())
                _roots.push_back(&r);
        _rootsGeneration = generation;
        _rootsEpoch = _epoch;
        // After collecting again, an equal sort key could describe different canvases, so the old
        // answer is dropped.
        _sortedValid = false;
    }
    // The order only changes with a root switched on or off or given another sort order.
    _sortKey.clear();
    for (const Registered* r : _roots) {
        Canvas* c = r->canvas.Get();
        const bool on = c && !c->IsDestroying() && c->IsActiveAndEnabled();
        // Two numbers per root: one switched on with sort order 5 and one switched off give {1, 5,
        // 0, 0}. Changing the order of a root that is off therefore causes no new sort.
        _sortKey.push_back(on);
        _sortKey.push_back(on ? c->sortOrder : 0);
    }
    if (_sortedValid && _sortKey == _sortedKey) return _sorted;
    std::vector<const Registered*> live;
    for (const Registered* r : _roots) {
        Canvas* c = r->canvas.Get();
        if (c && !c->IsDestroying() && c->IsActiveAndEnabled()) live.push_back(r);
    }
    std::stable_sort(live.begin(), live.end(), [](const Registered* a, const Registered* b) {
        int sa = a->canvas->sortOrder, sb = b->canvas->sortOrder;
        // Registration numbers are unique, so equal sort orders still give a fixed drawing order.
        return sa != sb ? sa < sb : a->order < b->order;
    });
    std::vector<Canvas*> out;
    out.reserve(live.size());
    for (const Registered* r : live)
        out.push_back(r->canvas.Get());
    _sorted = out;
    _sortedKey.swap(_sortKey);
    _sortedValid = true;
    return out;
}

void UISystem::LayoutAll() {
    for (Canvas* c : RootCanvases())
        c->UpdateLayoutIfChanged();
}

void UISystem::EnsureLayout() {
    // Looks only at the epoch, not at changed field values as LayoutAll does; a canvas without a
    // pass yet is laid out in either case.
    for (Canvas* c : RootCanvases())
        if (c->layoutEpoch() != _epoch || c->layoutCount() == 0) c->UpdateLayout();
}

void UISystem::RequestLayout(Canvas* canvas) {
    _requested.emplace_back(canvas);
}

void UISystem::AddPanelTag(const std::string& tag) {
    // Tags are only ever added, which lets LateUpdate notice a new one from the count alone.
    if (std::find(_panelTags.begin(), _panelTags.end(), tag) == _panelTags.end()) _panelTags.push_back(tag);
}

const UIDrawList& UISystem::BuildDrawList() {
    LayoutAll();
    const std::vector<Canvas*> canvases = RootCanvases();
    // The recording starts with the screen size and atlas generation, so a change in either forces
    // a build even when no canvas changed.
    _drawScratch.Clear();
    _drawScratch.AddWord(static_cast<uint32_t>(Screen::width()));
    _drawScratch.AddWord(static_cast<uint32_t>(Screen::height()));
    _drawScratch.AddWide(_atlas->generation());
    bool known = true;
    for (Canvas* c : canvases)
        if (!UIRenderer::ReadDrawInputs(*c, _drawScratch)) {
            // One graphic that cannot report its inputs makes the recording useless, so the list
            // is built now and again next time.
            known = false;
            break;
        }
    if (known && _drawListKept && _drawScratch == _drawInputs) return _drawList;
    UIRenderer::Build(canvases, _drawList);
    ++_drawListBuilds;
    // The recording now describes the new list. If it is incomplete, _drawListKept stays false and
    // the next call does not rely on it.
    _drawInputs.Swap(_drawScratch);
    _drawListKept = known;
    return _drawList;
}

void UISystem::FrameStart() {
    if (_canvases.empty()) {
        // Without an interface the flag is left to others, once cleared of what we last said.
        if (_pointerFlagOwned) Input::SetPointerOverInterface(false);
        _pointerFlagOwned = false;
        return;
    }
    LayoutAll();
    UIInput::Process();
    _pointerFlagOwned = true;
}

void UISystem::LateUpdate() {
    // The queue is emptied before any layout runs, so a request made during one waits for the next
    // LateUpdate.
    auto requested = std::move(_requested);
    _requested.clear();
    for (const auto& r : requested)
        if (Canvas* c = r.Get(); c && !c->IsDestroying())
            if (Canvas* root = c->IsRootCanvas() ? c : nullptr) root->UpdateLayout();
    // The look finds nothing new unless the hierarchy, the canvases or the tags changed.
    const uint64_t generation = World::Get().hierarchyGeneration();
    if (generation == _panelsGeneration && _panelTags.size() == _panelsTagCount && _epoch == _panelsEpoch)
        return;
    std::vector<Canvas*> all;
    for (const auto& r : _canvases)
        if (Canvas* c = r.canvas.Get(); c && c->IsRootCanvas()) all.push_back(c);
    _panelsEpoch = _epoch;
    // The epoch also moves when a single rectangle is switched on or off. If the root canvases are
    // still the same, the panel check is skipped and only the epoch is remembered.
    if (generation == _panelsGeneration && _panelTags.size() == _panelsTagCount && all == _panelsCanvases)
        return;
    _panels.Check(all, _panelTags);
    _panelsGeneration = generation;
    _panelsTagCount = _panelTags.size();
    _panelsCanvases = std::move(all);
}

bool UISystem::PrepareRender() {
    // False is returned both when nothing could be prepared and when the interface leaves part of
    // the screen open; _prepared tells Render which it was.
    _prepared = false;
    if (_canvases.empty()) return false;
    void* context = SDL_GL_GetCurrentContext();
    if (!context) return false; // nothing to draw into
    if (_gl && _glContext != context) {
        _gl->Forget(); // that context went away with its objects
    }
    if (!_gl) _gl = std::make_unique<UIGLRenderer>();
    _glContext = context;
    BuildDrawList();
    _prepared = true;
    return _gl->CoversScreen(_drawList, Screen::width(), Screen::height());
}

void UISystem::Render() {
    // Render also works without an earlier PrepareRender. Clearing the flag afterwards makes the
    // next frame prepare its own list.
    if (!_prepared) PrepareRender();
    if (!_prepared) return;
    _prepared = false;
    _gl->Draw(_drawList, Screen::width(), Screen::height());
}

void UISystem::Reset() {
    _canvases.clear();
    _roots.clear();
    _rootsGeneration = 0;
    _sortedValid = false;
    _requested.clear();
    _drawList.Clear();
    _drawListKept = false;
    _prepared = false;
    _panels.Reset();
    _panelsGeneration = 0;
    _panelsCanvases.clear();
    *_pointer = UIPointerState{};
    if (_gl) {
        // GL deletes objects in the current context, so they are released only while their own
        // context is current; otherwise the renderer just forgets them.
        if (_glContext && SDL_GL_GetCurrentContext() == _glContext)
            _gl->Release();
        else
            _gl->Forget();
    }
    _glContext = nullptr;
    _pointerFlagOwned = false;
    // Layouts made before the reset now count as out of date.
    ++_epoch;
}

} // namespace engine
