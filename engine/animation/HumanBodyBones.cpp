#include "engine/animation/HumanBodyBones.h"

#include "engine/scene/Reflect.h"

namespace engine {

std::string_view HumanBoneName(HumanBodyBones bone) {
    static constexpr std::string_view names[] = {
        "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
        "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
        "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"};
    int i = static_cast<int>(bone);
    if (i < 0 || i >= static_cast<int>(HumanBodyBones::LastBone)) return {};
    return names[i];
}

} // namespace engine

ENGINE_REFLECT(engine::HumanBodyBones) {
    for (int i = 0; i < static_cast<int>(engine::HumanBodyBones::LastBone); ++i) {
        auto b = static_cast<engine::HumanBodyBones>(i);
        type.Value(std::string(engine::HumanBoneName(b)).c_str(), b);
    }
}
