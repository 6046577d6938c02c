#include "game/skins/CharacterShowCaser.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

void CharacterShowCaser::OnStart() {
    _currentTime = changeCharacterTimer;
}

void CharacterShowCaser::OnUpdate() {
    _currentTime -= engine::Time::deltaTime();
    if (_currentTime > 0) return;
    _currentTime = changeCharacterTimer;
    if (characters.empty()) return;
    if (engine::SceneObject* old = _currentCharacter.Get()) engine::Destroy(old);
    _characterIndex = (_characterIndex + 1) % static_cast<std::int32_t>(characters.size());
    const auto& next = characters[static_cast<size_t>(_characterIndex)];
    _currentCharacter =
        next ? engine::Instantiate(*next, transform().position(), engine::Quaternion::identity()) : nullptr;
}

ENGINE_REFLECT(CharacterShowCaser) {
    type.Field("characters", &CharacterShowCaser::characters);
    type.Field("changeCharacterTimer", &CharacterShowCaser::changeCharacterTimer);
    type.Field("_currentCharacter", &CharacterShowCaser::_currentCharacter);
}
