#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

#include <cstdint>
#include <memory>
#include <vector>

/// Shows the character models one after another on a timer, at its own place. Entry 0 is the model
/// the scene starts with; after the last entry it starts over.
class CharacterShowCaser : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Template>> characters;
    float changeCharacterTimer = 5.0f;
    /// The model shown now (the scene may point it at the one it starts with).
    engine::Ref<engine::SceneObject> _currentCharacter;

    void OnStart() override;
    void OnUpdate() override;

    int characterIndex() const { return _characterIndex; }

private:
    float _currentTime = 0;
    std::int32_t _characterIndex = 0;
};
