/*
 * Sorts each press by height into a tap, raised at once, or a possible flick, decided on release.
 */
#include "game/player/InputManager.h"

#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"

namespace Vantoro {

void InputManager::OnUpdate() {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    const engine::Vector3 pointer = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        _initialClick = pointer;
        // With a height of 1920 the border is 640: a press at 641 may become a flick, one at 640
        // is a tap. A tap exactly on the middle raises nothing.
        if (pointer.y > static_cast<float>(h / 3)) {
            _isShootInputDown = true;
            return;
        }
        const float middle = static_cast<float>(w / 2);
        if (pointer.x < middle)
            RightPressed.Invoke(pointer);
        else if (pointer.x > middle)
            LeftPressed.Invoke(pointer);
    } else if (engine::Input::GetMouseButtonUp(0)) {
        // The flag ties the release to a press above the border. From y = 700, a release at 801
        // passes a threshold of 100 and one at 800 does not.
        if (pointer.y - _initialClick.y > swipeInputTriggerThresholdY && _isShootInputDown)
            Flicked.Invoke(_initialClick, pointer);
        _isShootInputDown = false;
    }
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::InputManager) {
    type.Field("swipeInputTriggerThresholdY", &Vantoro::InputManager::swipeInputTriggerThresholdY);
}
