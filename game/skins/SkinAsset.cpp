/*
 * Binds the skin asset's members to the field names its data files use, and derives an asset's own
 * name from its path.
 */
#include "game/skins/SkinAsset.h"

#include "engine/scene/Reflect.h"

namespace Vantoro {

std::string SkinAsset::ObjectName() const {
    std::string name = assetPath();
    // A path without a slash is already a bare file name and stays whole.
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    constexpr std::string_view ending = ".asset.json";
    // "skins/Red.asset.json" gives "Red". The strict comparison keeps a file called just
    // ".asset.json" from ending up with an empty name.
    if (name.size() > ending.size() && name.ends_with(ending)) name.resize(name.size() - ending.size());
    return name;
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::SkinType);

ENGINE_REFLECT(Vantoro::SkinAsset) {
    using Vantoro::SkinAsset;
    type.Field("ID", &SkinAsset::ID);
    type.Field("skinType", &SkinAsset::type); // "type" names the asset class in data files
    type.Field("skinName", &SkinAsset::skinName);
    type.Field("skinIcon", &SkinAsset::skinIcon);
    type.Field("skinTemplate", &SkinAsset::skinTemplate);
    type.Field("isFree", &SkinAsset::isFree);
    type.Field("unlockableByAd", &SkinAsset::unlockableByAd);
    type.Field("price", &SkinAsset::price);
    type.Field("gemPrice", &SkinAsset::gemPrice);
    type.Field("skinColorIndex", &SkinAsset::skinColorIndex);
    type.Field("CustomColors", &SkinAsset::CustomColors);
}
