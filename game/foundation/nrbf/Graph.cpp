#include "game/foundation/nrbf/Graph.h"

namespace CommonUI::Nrbf {

ObjectRef Graph::Add(Object object) {
    _objects.push_back(std::move(object));
    return ObjectRef{static_cast<std::uint32_t>(_objects.size() - 1)};
}

} // namespace CommonUI::Nrbf
