#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "game/skins/SkinData.h"

#include <optional>

namespace Vantoro {

/// Dresses the object it sits on (a footballer, a ball holder) in the selected skin of its type: the
/// current model goes and a copy of the skin's model takes its place below this object.
class SkinChanger : public engine::Component {
public:
    SkinType type = SkinType::Character;
    /// The model made from the current skin (the scene may point it at the model it starts with).
    engine::Ref<engine::SceneObject> objectToChange;

    void Handle_OnNewSkinSelected(const SkinData& data);
    void ChangeCharacterSkin(const SkinData& data);
    void ChangeBallSkin(const SkinData& data);
    /// The character's skin tone: material slot 1 of the model's meshes. Nothing without a material
    /// or on a ball.
    void ChangeSkinColor(const std::optional<engine::Material>& material);

    void OnCreate() override;
    void OnDestroy() override;

    /// Replaces `current` (below `holder`) by a new copy of the skin's model; the new model, or null.
    static engine::SceneObject* SwapModel(engine::Component& holder,
                                          engine::Ref<engine::SceneObject>& current, const SkinData& data);

private:
    bool _listening = false;
};

} // namespace Vantoro
