#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <memory>
#include <vector>

namespace Vantoro {

/// The trophy screen: three trophy slots and the big chest; with three trophies the chest opens onto
/// three reward chests worth 35 to 75 coins each.
class TrophyUI : public engine::Component {
public:
    static constexpr int minReward = 35;
    static constexpr int maxReward = 75;
    /// Reward chests still to be opened since the big chest was (0 to 3), kept across runs.
    static constexpr const char* rewardsLeftSaveKey = "TrophyRewardsLeft";

    engine::Ref<engine::SceneObject> RewardChestsPanel;
    std::vector<engine::Ref<engine::Image>> RewardChests;
    std::shared_ptr<engine::Sprite> chestClosed;
    std::shared_ptr<engine::Sprite> chestOpened;
    std::shared_ptr<engine::Sprite> rewardChestClosed;
    std::shared_ptr<engine::Sprite> rewardChestOpened;
    std::shared_ptr<engine::Sprite> trophyActive;
    std::shared_ptr<engine::Sprite> trophyDeactive;
    engine::Ref<engine::Image> chest;
    engine::Ref<engine::Image> trophy1;
    engine::Ref<engine::Image> trophy2;
    engine::Ref<engine::Image> trophy3;
    bool isChestOpen = false;
    /// Optional: the coins the last reward chest paid, shown over the chests.
    engine::Ref<engine::Text> rewardLabel;
    /// Optional: the button that closes the reward chests; it shows once all three are open.
    engine::Ref<engine::SceneObject> closeRewardsButton;

    int SelectedRewards() const { return _selectedRewards; }

    void UpdateUI(int collectedTrophies);
    void OnClick_Chest();
    void OnClick_RewardChest(int index);
    /// Hides the reward chests once all three are open (the count was already spent on them).
    void OnClick_CloseRewards();
    void Handle_OnTrophyNumberChanged();

    void OnEnable() override;
    void OnDisable() override;

private:
    void ResumePendingRewards();
    int _selectedRewards = 0;
};

} // namespace Vantoro
