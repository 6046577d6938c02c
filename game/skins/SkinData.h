#pragma once

#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "game/skins/SkinAsset.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantoro {

/// The runtime record of one catalogue skin: what it is, whether it is owned and whether it is worn.
class SkinData {
public:
    std::shared_ptr<SkinAsset> asset;
    std::int32_t ID = 0;
    SkinType type = SkinType::Character;
    /// The asset's own name.
    std::string skinName;
    std::shared_ptr<engine::Sprite> skinIcon;
    std::shared_ptr<engine::Template> skinTemplate;
    std::int32_t price = 0;
    std::int32_t gemPrice = 0;
    bool freeWithAd = false;

    /// Filled from `asset` as the catalogue builds it (owned when the asset is free, not in use).
    explicit SkinData(std::shared_ptr<SkinAsset> asset_);

    bool IsUnlocked() const { return isUnlocked; }
    void SetIsUnlocked(bool value) { isUnlocked = value; }
    bool IsInUse() const { return isInUse; }
    void SetIsInUse(bool value) { isInUse = value; }

    /// The shop icon: the asset's own, or drawn from the model the first time it is asked for (building
    /// the models of a whole catalogue at start-up is a good part of the start's cost). Null when the
    /// skin has neither.
    const std::shared_ptr<engine::Sprite>& Icon();

    bool isUnlocked = false;
    bool isInUse = false;

private:
    bool _iconTried = false;
};

} // namespace Vantoro
