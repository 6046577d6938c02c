#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/skins/SkinData.h"

#include <cstdint>
#include <memory>

namespace Vantoro {

/// One entry of a shop list: the skin's icon and its badge (in use, owned, or its price). Tapping it
/// wears an owned skin or offers the purchase.
class SkinUIVisualItem : public engine::Component {
public:
    std::int32_t skinID = -1;
    SkinType _type = SkinType::Character;
    /// The entry's skin record, as of Init; read through Data(), which asks the live manager again.
    SkinData* _data = nullptr;

    engine::Ref<engine::SceneObject> InUseObj;
    engine::Ref<engine::SceneObject> AvailableObj;
    engine::Ref<engine::SceneObject> priceObj;
    std::shared_ptr<engine::Sprite> inUse_Background;
    std::shared_ptr<engine::Sprite> Available_Background;
    std::shared_ptr<engine::Sprite> Price_Background;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Image> SkinIcon;
    engine::Ref<engine::Image> backgound;
    /// The gem mark beside the price of a gem-priced skin (scene data; may be absent).
    engine::Ref<engine::SceneObject> gemMark;

    void Init(SkinData& skin);
    void UpdateUI();
    void Handle_OnNewSkinSelected(const SkinData& skin);
    void Handle_OnNewSkinBought(std::int32_t skinID);
    /// The purchase flow: wear an owned skin, else ask to buy it or say the money is short.
    void OnClickButton();
    void Callback_BuySkin();

    void OnDestroy() override;

private:
    /// The record of this entry's skin held by the live manager (null when there is none), so an entry
    /// never reads a record its manager took away.
    SkinData* Data();

    bool _listening = false;
};

} // namespace Vantoro
