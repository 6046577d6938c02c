/*
 * Stores objects in chunks of 64 and hands out consecutive indices as handles: the 65th object
 * gets index 64, which is chunk 1, slot 0.
 */
#include "game/foundation/nrbf/Graph.h"

#include <stdexcept>

namespace CommonUI::Nrbf {

ObjectRef Graph::Add(Object object) {
    if (_chunks.empty() || _chunks.back().size() == kChunkSize) {
        _chunks.emplace_back();
        // With the full capacity reserved, push_back never moves a chunk's objects, so references
        // to them survive later additions.
        _chunks.back().reserve(kChunkSize);
    }
    _chunks.back().push_back(std::move(object));
    return ObjectRef{static_cast<std::uint32_t>(_size++)};
}

const Graph::Object& Graph::At(ObjectRef ref) const {
    if (ref.index >= _size) throw std::out_of_range("object handle outside the graph");
    return Slot(ref.index);
}

} // namespace CommonUI::Nrbf
