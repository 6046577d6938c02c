#pragma once

#include "engine/scene/Component.h"
#include "game/skins/SkinData.h"

namespace Vantoro {

/// Dresses the ball in the selected ball skin. Skin 0 leaves the ball the model it was built with.
class BallSkinChanger : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ballObjectToChange;

    void Handle_OnNewSkinSelected(const SkinData& data);

    void OnCreate() override;
    void OnDestroy() override;

private:
    bool _listening = false;
    bool _swapped = false;
};

} // namespace Vantoro
