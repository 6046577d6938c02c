/*
 * Fills one shop entry from a skin record, shows which of three states the skin is in and carries
 * a tap through to wearing or buying it. Init notes the ID and type, and from then on the record
 * is looked up through the live manager. A tap wears an owned skin at once; for another it
 * compares balance and cost, and a popup's yes leads to Callback_BuySkin. The redraw comes from
 * the manager's two static events, so the entry that loses its in-use badge is refreshed along
 * with the one that gains it.
 */
#include "game/skins/SkinUIVisualItem.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/economy/GameEconomy.h"
#include "game/match/GenericPopup.h"
#include "game/match/PopupData.h"
#include "game/skins/SkinManager.h"

#include <string>

namespace Vantoro {

void SkinUIVisualItem::Init(SkinData& skin) {
    _data = &skin;
    skinID = skin.ID;
    _type = skin.type;
    // A gem skin shows its gem price here; the gem mark tells the currency.
    if (priceText) priceText->SetText(std::to_string(skin.gemPrice != 0 ? skin.gemPrice : skin.price));
    if (gemMark) gemMark->SetActive(skin.gemPrice != 0);
    if (SkinIcon)
        if (const auto& icon = skin.Icon()) SkinIcon->SetSprite(icon);
    // A second Init on the same entry must not add the handlers again, since OnDestroy removes
    // them once.
    if (!_listening) {
        SkinManager::onNewSkinSelected.Add(this, &SkinUIVisualItem::Handle_OnNewSkinSelected);
        SkinManager::onNewSkinBought.Add(this, &SkinUIVisualItem::Handle_OnNewSkinBought);
        _listening = true;
    }
    UpdateUI();
}

void SkinUIVisualItem::OnDestroy() {
    if (_listening) {
        SkinManager::onNewSkinSelected.Remove(this, &SkinUIVisualItem::Handle_OnNewSkinSelected);
        SkinManager::onNewSkinBought.Remove(this, &SkinUIVisualItem::Handle_OnNewSkinBought);
    }
    _listening = false;
}

SkinData* SkinUIVisualItem::Data() {
    // Found, never made: a refresh must not bring up an empty manager.
    SkinManager* manager = engine::FindObjectOfType<SkinManager>();
    // The old pointer is tested but not followed; it only tells that Init has run. The record
    // itself is found again by ID and type, and is null once the manager is gone.
    _data = _data && manager ? manager->GetSkin(skinID, _type) : nullptr;
    return _data;
}

void SkinUIVisualItem::UpdateUI() {
    // All badges go dark first, so the one switched on below is the only one left showing, and an
    // entry without a record shows none.
    for (auto* badge : {InUseObj.Get(), AvailableObj.Get(), priceObj.Get()})
        if (badge) badge->SetActive(false);
    if (!Data()) return;
    // The price is the starting choice and stays for a skin that is neither in use nor unlocked.
    // In use is tested before unlocked because a worn skin is normally owned as well and would
    // otherwise show as merely available.
    engine::SceneObject* shown = priceObj.Get();
    std::shared_ptr<engine::Sprite> sprite = Price_Background;
    if (_data->IsInUse()) {
        shown = InUseObj.Get();
        sprite = inUse_Background;
    } else if (_data->IsUnlocked()) {
        shown = AvailableObj.Get();
        sprite = Available_Background;
    }
    if (shown) shown->SetActive(true);
    // Without a sprite for this state the background keeps the one it had.
    if (backgound && sprite) backgound->SetSprite(sprite);
}

void SkinUIVisualItem::Handle_OnNewSkinSelected(const SkinData&) {
    UpdateUI();
}

void SkinUIVisualItem::Handle_OnNewSkinBought(std::int32_t) {
    UpdateUI();
}

void SkinUIVisualItem::OnClickButton() {
    SkinManager* manager = SkinManager::Instance();
    if (!Data() || !manager) return;
    if (_data->IsUnlocked()) {
        manager->SelectSkin(skinID, _type);
        return;
    }
    SkinData* skin = manager->GetSkin(skinID, _type);
    if (!skin) return;
    // The currency is chosen once and used for both cost and balance. With gemPrice 20 and price
    // 500, the 20 is held against the gems and the coins do not count.
    const bool gems = skin->gemPrice != 0;
    const int cost = gems ? skin->gemPrice : skin->price;
    const int balance = gems ? GameEconomy::Gem() : GameEconomy::Coin();
    GenericPopup* popup = GenericPopup::Instance();
    if (!popup) return;
    // A balance equal to the cost is enough: 100 coins for a price of 100 go on to the question.
    if (balance < cost) {
        popup->ShowPopup(GenericPopup::POPUP_TYPE::One_BUTTON,
                         PopupData(gems ? "You don't have enough Gems!" : "You don't have enough Coins!",
                                   "OK", "OK", "Not enough Coins."),
                         nullptr, nullptr);
        return;
    }
    // The answer may come after this entry has been destroyed, so the callback holds a Ref and
    // asks it again instead of capturing this.
    engine::Ref<SkinUIVisualItem> self(this);
    popup->ShowPopup(
        GenericPopup::POPUP_TYPE::TWO_BUTTONS,
        PopupData(gems ? "Do you want to buy this skin with Gems?" : "Do you want to buy this skin?", "Yes",
                  "No", "Skin purchase"),
        [self] {
            if (SkinUIVisualItem* item = self.Get()) item->Callback_BuySkin();
        },
        nullptr);
}

void SkinUIVisualItem::Callback_BuySkin() {
    if (SkinManager* manager = SkinManager::Instance()) manager->BuySkin(skinID, _type);
    GenericPopup* popup = GenericPopup::Instance();
    if (!popup) return;
    // The question is closed before the same popup is shown again with the confirmation; the other
    // way round would hide the confirmation.
    popup->HidePopup();
    popup->ShowPopup(GenericPopup::POPUP_TYPE::One_BUTTON,
                     PopupData("You Purchased the skin!", "OK", "", "Skin Bought!"), nullptr, nullptr);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SkinUIVisualItem) {
    using Vantoro::SkinUIVisualItem;
    type.Field("InUseObj", &SkinUIVisualItem::InUseObj);
    type.Field("AvailableObj", &SkinUIVisualItem::AvailableObj);
    type.Field("priceObj", &SkinUIVisualItem::priceObj);
    type.Field("inUse_Background", &SkinUIVisualItem::inUse_Background);
    type.Field("Available_Background", &SkinUIVisualItem::Available_Background);
    type.Field("Price_Background", &SkinUIVisualItem::Price_Background);
    type.Field("priceText", &SkinUIVisualItem::priceText);
    type.Field("SkinIcon", &SkinUIVisualItem::SkinIcon);
    type.Field("backgound", &SkinUIVisualItem::backgound);
    type.Field("gemMark", &SkinUIVisualItem::gemMark);
    type.Operation("OnClickButton", &SkinUIVisualItem::OnClickButton);
    type.Operation("Callback_BuySkin", &SkinUIVisualItem::Callback_BuySkin);
}
