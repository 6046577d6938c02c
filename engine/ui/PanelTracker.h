#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class SceneObject;

/// Reports interface panels to the trace: once per frame it looks at every object carrying a panel tag
/// under the canvases and emits {"type": "panel", "tag", "name", "shown"} for each one shown or hidden since
/// the last look (a panel first seen hidden is not reported; one removed while shown reports hidden).
class PanelTracker {
public:
    void Check(const std::vector<Canvas*>& canvases, const std::vector<std::string>& tags);
    void Reset() { _entries.clear(); }

private:
    struct Entry {
        Ref<SceneObject> object;
        std::string tag, name;
        bool shown = false;
        bool seen = false;
    };
    void Visit(SceneObject& o, const std::vector<std::string>& tags);
    static void Emit(const Entry& e);
    std::map<uint64_t, Entry> _entries;
};

} // namespace engine
