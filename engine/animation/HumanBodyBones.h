#pragma once

#include "engine/core/EnumNames.h"

#include <string_view>

namespace engine {

/// The bones of the humanoid rig, by role. Rigs name their bone objects after these.
ENGINE_ENUM(HumanBodyBones, Hips, Spine, Chest, Neck, Head, LeftUpperArm, LeftLowerArm, LeftHand,
            RightUpperArm, RightLowerArm, RightHand, LeftUpperLeg, LeftLowerLeg, LeftFoot, RightUpperLeg,
            RightLowerLeg, RightFoot, LastBone);

/// The object name a rig gives the bone ("Hips", "LeftUpperArm", ...); empty for LastBone.
std::string_view HumanBoneName(HumanBodyBones bone);

} // namespace engine
