/*
 * Gives each object its id and clears the shared life block on destruction.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : _id(g_nextId++), _life(std::make_shared<ObjectLife>()) {
    _life->object = this;
}

Object::~Object() {
    _life->object = nullptr;
}

} // namespace engine
