#include "game/economy/TrophyUI.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/economy/GameEconomy.h"
#include "game/economy/Trophy.h"
#include "game/foundation/SaveSystem.h"

#include <algorithm>

#include <string>

namespace Vantoro {

namespace {
void Show(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (image) image->SetSprite(sprite);
}
} // namespace

void TrophyUI::OnEnable() {
    Trophy::OnTrophyNumberChanged.Add(this, &TrophyUI::Handle_OnTrophyNumberChanged);
    if (RewardChestsPanel) RewardChestsPanel->SetActive(false);
    // The count may have changed while the screen was hidden: show it as it is now.
    Handle_OnTrophyNumberChanged();
    ResumePendingRewards();
}

// The trophies are spent the moment the big chest opens; the picks still owed are saved with it, so a
// game closed or killed in front of the reward chests offers them again at the next start.
void TrophyUI::ResumePendingRewards() {
    const int left = std::clamp(CommonUI::SaveSystem::GetInt(rewardsLeftSaveKey), 0, 3);
    if (left == 0) return;
    _selectedRewards = 3 - left;
    for (std::size_t i = 0; i < RewardChests.size(); ++i)
        Show(RewardChests[i].Get(),
             static_cast<int>(i) < _selectedRewards ? rewardChestOpened : rewardChestClosed);
    if (rewardLabel) rewardLabel->SetText("");
    if (closeRewardsButton) closeRewardsButton->SetActive(false);
    if (RewardChestsPanel) RewardChestsPanel->SetActive(true);
}

void TrophyUI::OnDisable() {
    Trophy::OnTrophyNumberChanged.Remove(this, &TrophyUI::Handle_OnTrophyNumberChanged);
}

void TrophyUI::Handle_OnTrophyNumberChanged() {
    const int trophies = Trophy::trophies;
    UpdateUI(trophies);
    isChestOpen = trophies > 2;
    if (trophies > 2) _selectedRewards = 0;
}

void TrophyUI::UpdateUI(int collectedTrophies) {
    Show(trophy1.Get(), collectedTrophies >= 1 ? trophyActive : trophyDeactive);
    Show(trophy2.Get(), collectedTrophies >= 2 ? trophyActive : trophyDeactive);
    Show(trophy3.Get(), collectedTrophies >= 3 ? trophyActive : trophyDeactive);
    Show(chest.Get(), collectedTrophies >= 3 ? chestOpened : chestClosed);
}

void TrophyUI::OnClick_Chest() {
    if (!isChestOpen) return;
    if (RewardChestsPanel) RewardChestsPanel->SetActive(true);
    for (auto& image : RewardChests)
        Show(image.Get(), rewardChestClosed);
    if (rewardLabel) rewardLabel->SetText("");
    if (closeRewardsButton) closeRewardsButton->SetActive(false);
    Trophy::ChestOpened();
    isChestOpen = false;
    CommonUI::SaveSystem::SetInt(rewardsLeftSaveKey, 3 - _selectedRewards);
}

void TrophyUI::OnClick_RewardChest(int index) {
    if (index < 0 || index >= static_cast<int>(RewardChests.size()) || !RewardChests[index]) {
        engine::Log::Error("TrophyUI: there is no reward chest " + std::to_string(index));
        return;
    }
    engine::Image* image = RewardChests[index].Get();
    if (image->sprite == rewardChestOpened) return;
    if (_selectedRewards > 2) return;
    _selectedRewards += 1;
    // Counted off before paying: a kill in between loses one reward rather than paying it twice.
    CommonUI::SaveSystem::SetInt(rewardsLeftSaveKey, 3 - _selectedRewards);
    const int reward = engine::Random::Range(minReward, maxReward + 1); // upper bound exclusive
    GameEconomy::AddCoin(reward);
    Show(image, rewardChestOpened);
    if (rewardLabel) rewardLabel->SetText("+" + std::to_string(reward));
    if (closeRewardsButton && _selectedRewards > 2) closeRewardsButton->SetActive(true);
}

// The trophies are spent when the big chest opens; closing before the three picks would lose them.
void TrophyUI::OnClick_CloseRewards() {
    if (_selectedRewards <= 2) return;
    if (RewardChestsPanel) RewardChestsPanel->SetActive(false);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::TrophyUI) {
    using Vantoro::TrophyUI;
    type.Field("RewardChestsPanel", &TrophyUI::RewardChestsPanel);
    type.Field("RewardChests", &TrophyUI::RewardChests);
    type.Field("chestClosed", &TrophyUI::chestClosed);
    type.Field("chestOpened", &TrophyUI::chestOpened);
    type.Field("rewardChestClosed", &TrophyUI::rewardChestClosed);
    type.Field("rewardChestOpened", &TrophyUI::rewardChestOpened);
    type.Field("trophyActive", &TrophyUI::trophyActive);
    type.Field("trophyDeactive", &TrophyUI::trophyDeactive);
    type.Field("chest", &TrophyUI::chest);
    type.Field("trophy1", &TrophyUI::trophy1);
    type.Field("trophy2", &TrophyUI::trophy2);
    type.Field("trophy3", &TrophyUI::trophy3);
    type.Field("isChestOpen", &TrophyUI::isChestOpen);
    type.Field("rewardLabel", &TrophyUI::rewardLabel);
    type.Field("closeRewardsButton", &TrophyUI::closeRewardsButton);
    type.Operation("OnClick_Chest", &TrophyUI::OnClick_Chest);
    type.Operation("OnClick_RewardChest", &TrophyUI::OnClick_RewardChest);
    type.Operation("OnClick_CloseRewards", &TrophyUI::OnClick_CloseRewards);
}
