/*
 * Shows or hides the popup by switching its whole scene object, and publishes SetActive with the
 * text and button references to reflection under the names below.
 */
#include "game/match/PopupItem.h"

#include "engine/scene/Reflect.h"

namespace CommonUI {

void PopupItem::SetActive(bool isActive) {
    sceneObject().SetActive(isActive);
}

} // namespace CommonUI

ENGINE_REFLECT(CommonUI::PopupItem) {
    using CommonUI::PopupItem;
    type.Field("Title", &PopupItem::Title);
    type.Field("Body", &PopupItem::Body);
    type.Field("AcceptButton", &PopupItem::AcceptButton);
    type.Field("RejectButton", &PopupItem::RejectButton);
    type.Field("CloseButton", &PopupItem::CloseButton);
    type.Operation("SetActive", &PopupItem::SetActive);
}
