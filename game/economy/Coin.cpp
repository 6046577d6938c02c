/*
 * Turns the pick-up of a coin into its rewards. OnCreate finds the mesh to hide later; OnCollected
 * plays the sound, pays the wallet, raises the match count and the score, and schedules the
 * object's removal.
 */
#include "game/economy/Coin.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/economy/GameEconomy.h"
#include "game/match/GameManager.h"
#include "game/presentation/SoundManager.h"

namespace Vantoro {

namespace {
void Play(AudioLabel label) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudio(label);
}
} // namespace

void Coin::OnCreate() {
    _scoreData = ScoreData(ScoreType::Coin);
    _meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
}

void Coin::OnCollected() {
    // The object lives on for a second after the pick-up, and further calls in that time stop
    // here.
    if (!_coinActive) return;
    Play(AudioLabel::CoinCollection);
    GameEconomy::AddCoin(1);
    if (_meshRenderer) _meshRenderer->SetEnabled(false);
    _coinActive = false;
    if (coinPickUpVfx) coinPickUpVfx->SetActive(true);
    if (GameManager* gm = GameManager::Instance())
        gm->MatchCoinAmount = GameEconomy::CappedSum(gm->MatchCoinAmount, 1);
    ScoreSystem::AddScore(_scoreData);
    engine::Destroy(&sceneObject(), 1.0f);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::Coin) {
    type.Field("coinPickUpVfx", &Vantoro::Coin::coinPickUpVfx);
}
