/*
 * Carries out a gem's pick-up: the first OnCollected pays the wallet and the match count, hides
 * the mesh and shows the effect, and a flag turns later calls away.
 */
#include "game/economy/Gem.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/economy/GameEconomy.h"
#include "game/match/GameManager.h"
#include "game/presentation/SoundManager.h"

namespace Vantoro {

void Gem::OnCreate() {
    _meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
}

void Gem::OnCollected() {
    if (!_gemActive) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudio(AudioLabel::GemCollection);
    GameEconomy::AddGem(1);
    if (_meshRenderer) {
        _meshRenderer->SetEnabled(false);
        // Not the gem's own object: that one still carries the effect and the pending destruction.
        if (&_meshRenderer->sceneObject() != &sceneObject()) _meshRenderer->sceneObject().SetActive(false);
    }
    // The object stays for two more seconds, so a further call in that time must find the flag
    // cleared.
    _gemActive = false;
    if (gemPickUpVfx) gemPickUpVfx->SetActive(true);
    // Without a GameManager only the wallet is credited; the match count stops at the int maximum
    // instead of wrapping.
    if (GameManager* gm = GameManager::Instance())
        gm->MatchGemAmount = GameEconomy::CappedSum(gm->MatchGemAmount, 1);
    engine::Destroy(&sceneObject(), 2.0f);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::Gem) {
    type.Field("gemPickUpVfx", &Vantoro::Gem::gemPickUpVfx);
}
