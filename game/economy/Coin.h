#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "game/economy/ICollectable.h"
#include "game/economy/ScoreSystem.h"

namespace Vantoro {

/// A coin on the pitch: one coin to the wallet and to the match's count, and a coin score. It counts
/// once; the pick-up effect plays for a second before the coin goes.
class Coin : public engine::Component, public ICollectable {
public:
    engine::Ref<engine::SceneObject> coinPickUpVfx;

    bool CoinActive() const { return _coinActive; }
    void OnCollected() override;
    void OnCreate() override;

private:
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    bool _coinActive = true;
    ScoreData _scoreData{ScoreType::Coin};
};

} // namespace Vantoro
