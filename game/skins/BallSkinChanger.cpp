#include "game/skins/BallSkinChanger.h"

#include "engine/scene/Reflect.h"
#include "game/skins/SkinChanger.h"
#include "game/skins/SkinManager.h"

namespace Vantoro {

void BallSkinChanger::OnCreate() {
    SkinManager::onNewSkinSelected.Add(this, &BallSkinChanger::Handle_OnNewSkinSelected);
    _listening = true;
}

void BallSkinChanger::OnDestroy() {
    if (_listening) SkinManager::onNewSkinSelected.Remove(this, &BallSkinChanger::Handle_OnNewSkinSelected);
    _listening = false;
}

void BallSkinChanger::Handle_OnNewSkinSelected(const SkinData& data) {
    if (data.type != SkinType::Ball) return;
    // Skin 0 is the ball as built; it only needs a model again once another skin replaced that one.
    if (data.ID == 0 && !_swapped) return;
    if (SkinChanger::SwapModel(*this, ballObjectToChange, data)) _swapped = true;
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::BallSkinChanger) {
    type.Field("ballObjectToChange", &Vantoro::BallSkinChanger::ballObjectToChange);
}
