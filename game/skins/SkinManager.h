#pragma once

#include "engine/core/Event.h"
#include "game/foundation/Singleton.h"
#include "game/skins/SkinAsset.h"
#include "game/skins/SkinData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantoro {

/// The skin catalogue, what the player owns and which skin of each type is worn. One instance; the
/// two events are static, so listeners outlive any one manager.
class SkinManager : public CommonUI::Singleton<SkinManager> {
public:
    /// The catalogue, in a fixed order.
    std::vector<std::shared_ptr<SkinAsset>> skinAssets;
    std::int32_t SelectedCharacterSkinID = 0;
    std::int32_t SelectedBallSkinID = 0;

    /// Raised whenever a skin is put in use.
    static inline engine::Event<const SkinData&> onNewSkinSelected;
    /// Raised after a purchase, with the skin's ID.
    static inline engine::Event<std::int32_t> onNewSkinBought;

    /// The runtime records, in catalogue order.
    std::vector<SkinData>& Skins() { return _skins; }

    /// Builds the catalogue and applies the stored record; runs once.
    void Init();
    /// The first skin of that ID and type, or null.
    SkinData* GetSkin(std::int32_t id, SkinType type);
    /// Puts a skin in use and stores that.
    void SelectSkin(std::int32_t skinID, SkinType type);
    /// Pays for a skin (gems when it has a gem price, else coins), unlocks it, puts it in use and
    /// stores that. The balance is the purchase flow's to check.
    void BuySkin(std::int32_t skinID, SkinType type);
    /// Marks the skin in use and every other of its type not (runtime only).
    void UseSkin(SkinData* skin);
    /// After every level load: the selection again, so the new scene's skinned objects dress themselves.
    void Handle_LevelLoadedAsync();

    void OnCreate() override;
    void OnDestroy() override;

    /// Drops every listener of the two events (tests start as a new process).
    static void ResetStatics();

private:
    /// Brings a stored list that no longer matches the catalogue entry for entry back in line.
    void MatchStoredListToCatalogue();

    std::vector<SkinData> _skins;
    bool _isInitialized = false;
    bool _listening = false;
};

} // namespace Vantoro
