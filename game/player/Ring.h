#pragma once

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace Vantoro {

/// A ring the steered ball flies through: it lights up and counts for the ball.
class Ring : public engine::Component {
public:
    engine::Material successMaterial;

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    /// The steered ball has been through it.
    bool passed() const { return _passed; }

private:
    bool _passed = false;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
};

} // namespace Vantoro
