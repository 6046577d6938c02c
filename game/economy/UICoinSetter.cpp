/*
 * Looks up the text label once at creation and writes the match's coin count into it at each
 * enable; a count that changes in between is not followed.
 */
#include "game/economy/UICoinSetter.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/match/GameManager.h"

#include <string>

namespace Vantoro {

void UICoinSetter::OnCreate() {
    _label = GetComponent<engine::Text>();
    if (!_label) engine::Log::Warning("UICoinSetter: no text label on \"" + sceneObject().name() + "\"");
}

void UICoinSetter::OnEnable() {
    GameManager* gm = GameManager::Instance();
    if (_label && gm) _label->SetText(std::to_string(gm->MatchCoinAmount));
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::UICoinSetter) {}
