#pragma once

#include "engine/animation/RigMesh.h"
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

/// Builds a ball's model below its object when it is created: a "Spin" child (the bone the ball's
/// spin clip turns) wearing a sphere with dark patches, so a turning ball reads as turning. The ball
/// object itself stays free for physics; its animator goes on the model object that carries this.
class BallRig : public Component {
public:
    float radius = 0.11f;
    Color color{0.97f, 0.97f, 0.97f};
    Color patchColor{0.08f, 0.08f, 0.1f};
    bool visuals = true;

    static constexpr const char* SpinBoneName = "Spin";

    void OnCreate() override;
    /// Adds the spin bone and its meshes when missing. Safe to call again.
    void Build();
    /// The spin bone's mesh: the ball, with its patches in material slot 1.
    const RigMesh& mesh() const { return _mesh; }

private:
    RigMesh _mesh;
};

} // namespace engine
