/*
 * Changes the materials of the tagged markers when an NPC enters the volume and changes them back
 * on a delayed call or on his exit. Both ways run FillList first, which keeps the found markers in
 * _list, and then Apply, which overwrites each material slot.
 */
#include "game/prototypes/sandbox/TrajectoryColorSwitcher.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

void TrajectoryColorSwitcher::FillList() {
    // Markers of an earlier aim may be gone; a list of only dead ones counts as empty.
    bool any = false;
    for (const auto& o : _list)
        any = any || static_cast<bool>(o);
    // One living marker is enough to keep the list; Apply skips the dead ones.
    if (any) return;
    _list.clear();
    for (engine::SceneObject* o : engine::World::Get().FindObjectsWithTag("TrajectoryIndicator"))
        _list.emplace_back(o);
}

void TrajectoryColorSwitcher::Apply(const engine::Material& material) {
    for (const auto& o : _list)
        if (o)
            for (auto* mesh : o->GetComponentsInChildren<engine::MeshRenderer>(true))
                for (auto& slot : mesh->materials)
                    slot = material;
}

void TrajectoryColorSwitcher::OnTriggerEnter(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("NPC")) return;
    FillList();
    Apply(greenMaterial);
    // The string is the operation name registered at the end of the file, so the two must be
    // renamed together.
    Invoke("ChangeToDefault", 2.0f);
}

void TrajectoryColorSwitcher::OnTriggerExit(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("NPC")) return;
    ChangeToDefault();
}

void TrajectoryColorSwitcher::ChangeToDefault() {
    FillList();
    Apply(defaultMaterial);
}

ENGINE_REFLECT(TrajectoryColorSwitcher) {
    type.Field("defaultMaterial", &TrajectoryColorSwitcher::defaultMaterial);
    type.Field("greenMaterial", &TrajectoryColorSwitcher::greenMaterial);
    type.Operation("ChangeToDefault", &TrajectoryColorSwitcher::ChangeToDefault);
}
