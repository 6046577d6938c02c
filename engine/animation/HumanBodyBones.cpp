#include "engine/animation/HumanBodyBones.h"

#include "engine/scene/Reflect.h"

namespace engine {

std::string_view HumanBoneName(HumanBodyBones bone) {
    return bone == HumanBodyBones::LastBone ? std::string_view() : EnumName(bone);
}

} // namespace engine

// LastBone counts the bones; data files cannot name it.
ENGINE_REFLECT(engine::HumanBodyBones) {
    engine::AddEnumValues(type, {engine::HumanBodyBones::LastBone});
}
