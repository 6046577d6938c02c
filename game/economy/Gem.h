#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "game/economy/ICollectable.h"

namespace Vantoro {

/// A gem on the pitch: one gem to the wallet and to the match's count; no score.
class Gem : public engine::Component, public ICollectable {
public:
    engine::Ref<engine::SceneObject> gemPickUpVfx;

    bool GemActive() const { return _gemActive; }
    void OnCollected() override;
    void OnCreate() override;

private:
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    bool _gemActive = true;
};

} // namespace Vantoro
