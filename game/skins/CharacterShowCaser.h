#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantoro {
class SkinData;
}

/// Shows the character models one after another on a timer, at its own place. Entry 0 is the model
/// the scene starts with; after the last entry it starts over. In the shop it shows the kit in use
/// when it appears and jumps to a kit as soon as it is chosen, then goes on from there.
class CharacterShowCaser : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Template>> characters;
    float changeCharacterTimer = 5.0f;
    /// Degrees per second the shown model turns about the vertical, so a kit shows all round; 0 stands
    /// it still.
    float turnSpeed = 0;
    /// The model shown now (the scene may point it at the one it starts with).
    engine::Ref<engine::SceneObject> _currentCharacter;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    int characterIndex() const { return _characterIndex; }
    void Handle_OnNewSkinSelected(const Vantoro::SkinData& data);

private:
    void Show(const std::shared_ptr<engine::Template>& model);
    void ShowSelected();

    float _currentTime = 0;
    std::int32_t _characterIndex = 0;
    bool _listening = false;
};
