#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

/// Fades, locks or lets clicks through a whole subtree: its alpha multiplies every graphic below it,
/// `interactable` false disables the selectables below, `blocksRaycasts` false makes the graphics below
/// invisible to the pointer. Groups combine with the groups above unless `ignoreParentGroups`.
class CanvasGroup final : public UIBehaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    CanvasGroup() : UIBehaviour(RoleCanvasGroup) {}
    void SetAlpha(float a) { alpha = Mathf::Clamp01(a); }
    void AddLayoutInputs(UILayoutInputs& in) const override;
};

} // namespace engine
