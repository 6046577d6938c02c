/*
 * Walks the object trees under the canvases and compares each tagged object with the entry kept
 * for its instance id, tracing a change of visibility. Check clears the seen marks, Visit sets
 * them again on what it finds, and the closing sweep reports the shown entries left unmarked and
 * erases all unmarked ones.
 */
#include "engine/ui/PanelTracker.h"

#include "engine/core/Trace.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

void PanelTracker::Emit(const Entry& e) {
    Trace::Emit("panel", {{"tag", e.tag}, {"name", e.name}, {"shown", e.shown}});
}

void PanelTracker::Visit(SceneObject& o, const std::vector<std::string>& tags) {
    if (o.IsDestroying()) return;
    if (std::find(tags.begin(), tags.end(), o.tag()) != tags.end()) {
        bool shown = o.IsActiveInHierarchy();
        auto [it, added] = _entries.try_emplace(o.instanceId());
        Entry& e = it->second;
        // A canvas nested under another is reached twice when both are in the list; the mark lets
        // only the first visit of a pass compare.
        if (!e.seen) {
            e.seen = true;
            if (added) {
                e.object = Ref<SceneObject>(&o);
                e.tag = o.tag();
                e.name = o.name();
                e.shown = shown;
                if (shown) Emit(e);
            } else if (e.shown != shown || e.tag != o.tag()) {
                if (e.tag != o.tag() && e.shown) { // retagged while shown: the old panel went away
                    e.shown = false;
                    Emit(e);
                    e.tag = o.tag();
                }
                e.name = o.name();
                if (e.shown != shown) {
                    e.shown = shown;
                    Emit(e);
                }
            }
        }
    }
    // Inactive objects are descended into as well, since a hidden panel must still be found to
    // keep its entry.
    for (Transform* child : o.transform().children())
        Visit(child->sceneObject(), tags);
}

void PanelTracker::Check(const std::vector<Canvas*>& canvases, const std::vector<std::string>& tags) {
    for (auto& [id, e] : _entries)
        e.seen = false;
    for (Canvas* c : canvases)
        if (c && !c->IsDestroying()) Visit(c->sceneObject(), tags);
    // Panels no longer found under a canvas: removed, retagged or moved away.
    for (auto it = _entries.begin(); it != _entries.end();) {
        Entry& e = it->second;
        if (e.seen) {
            ++it;
            continue;
        }
        if (e.shown) {
            e.shown = false;
            Emit(e);
        }
        it = _entries.erase(it);
    }
}

} // namespace engine
