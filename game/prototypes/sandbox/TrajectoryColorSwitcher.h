#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <vector>

/// Tints the trajectory markers (objects tagged "TrajectoryIndicator") green while a team-mate ("NPC")
/// is in its volume: back to default 2 seconds after he entered, or at once when he leaves.
class TrajectoryColorSwitcher : public engine::Component {
public:
    engine::Material defaultMaterial;
    engine::Material greenMaterial;

    void ChangeToDefault();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void FillList();
    void Apply(const engine::Material& material);
    std::vector<engine::Ref<engine::SceneObject>> _list;
};
