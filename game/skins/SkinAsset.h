#pragma once

#include "engine/core/Color.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "game/skins/SkinType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantoro {

/// One skin of the catalogue, authored as a data asset.
class SkinAsset : public engine::DataAsset {
public:
    /// Unique within its type.
    std::int32_t ID = 0;
    SkinType type = SkinType::Character;
    std::string skinName;
    /// Shown in the shop; without one the shop paints the icon from skinTemplate.
    std::shared_ptr<engine::Sprite> skinIcon;
    /// The model the skin puts on.
    std::shared_ptr<engine::Template> skinTemplate;
    /// Owned from the first start.
    bool isFree = false;
    bool unlockableByAd = false;
    /// Price in coins.
    std::int32_t price = 0;
    /// Price in gems; when set the skin is sold for gems only.
    std::int32_t gemPrice = 0;
    std::int32_t skinColorIndex = 1;
    std::vector<engine::Color> CustomColors;

    /// The asset's own name: its file name without the folder and the ".asset.json" ending.
    std::string ObjectName() const;
};

} // namespace Vantoro
