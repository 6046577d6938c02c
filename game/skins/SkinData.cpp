/*
 * Copies a catalogue asset into its runtime record and settles the shop icon on the first request.
 */
#include "game/skins/SkinData.h"

#include "game/skins/SkinIconPainter.h"

namespace Vantoro {

SkinData::SkinData(std::shared_ptr<SkinAsset> asset_) : asset(std::move(asset_)) {
    if (!asset) return;
    ID = asset->ID;
    type = asset->type;
    skinName = asset->ObjectName();
    skinIcon = asset->skinIcon;
    skinTemplate = asset->skinTemplate;
    price = asset->price;
    gemPrice = asset->gemPrice;
    isUnlocked = asset->isFree;
    freeWithAd = asset->unlockableByAd;
}

const std::shared_ptr<engine::Sprite>& SkinData::Icon() {
    if (!skinIcon && skinTemplate && !_iconTried) skinIcon = SkinIconPainter::Paint(*this);
    // Set even when painting gave null, so a model that yields no icon is not built again.
    _iconTried = true;
    return skinIcon;
}

} // namespace Vantoro
