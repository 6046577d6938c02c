#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Transform;

/// Plants a humanoid's feet on a sloping plane by foot IK: each foot's goal is the plane under it
/// (the `ground` object's position and up axis), the feet turn to lie on it and the hips come down
/// as far as the lower foot needs. Sits beside the animator; works in the IK pass of layer 0.
class SlopeFootPlacement : public Component {
public:
    Ref<Transform> ground;
    /// Height of the ankle above the sole.
    float footHeight = 0.08f;
    float weight = 1;
    bool lowerHips = true;

    void OnAnimatorIK(int layer) override;
};

} // namespace engine
