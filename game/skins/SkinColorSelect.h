#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "game/skins/SkinData.h"

#include <vector>

namespace Vantoro {

/// The skin-tone picker of the character: button i puts colour i on every dressed footballer and
/// stores the choice as "SkinColor" (6 until one is made).
class SkinColorSelect : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> skinColorButtons;
    /// The tones; index = colour index.
    std::vector<engine::Color> skinColors;

    static constexpr int DefaultColor = 6;

    void OnClick_SkinColorButton(int colorIndex);
    void loadSkinColor();
    void Handle_onNewSkinSelected(const SkinData& obj);

    void OnStart() override;
    void OnDestroy() override;

private:
    bool _listening = false;
};

} // namespace Vantoro
