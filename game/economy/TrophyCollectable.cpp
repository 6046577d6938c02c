#include "game/economy/TrophyCollectable.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/economy/Trophy.h"
#include "game/match/LeagueSystem.h"
#include "game/presentation/SoundManager.h"

namespace Vantoro {

void TrophyCollectable::OnStart() {
    // The league of this load decides; without one, what this process has entered.
    const LeagueSystem* league = engine::FindObjectOfType<LeagueSystem>(true);
    const bool endless = league ? league->PlaysInfiniteLeague() : LeagueSystem::IsInInfiniteLeague();
    if (endless) engine::Destroy(&sceneObject());
}

void TrophyCollectable::OnCollected() {
    Trophy::OnCollectingTrophy();
    if (_taken) return;
    _taken = true;
    // The trophy has no sound of its own; the gem's chime fits it.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudio(AudioLabel::GemCollection);
    if (engine::SceneObject* vfx = trophyPickUpVfx.Get()) {
        // The cup goes in a quarter second; its sparks need longer.
        vfx->transform().SetParent(nullptr);
        vfx->SetActive(true);
        engine::Destroy(vfx, 1.0f);
    }
    engine::Destroy(&sceneObject(), 0.25f);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::TrophyCollectable) {
    type.Field("trophyPickUpVfx", &Vantoro::TrophyCollectable::trophyPickUpVfx);
}
