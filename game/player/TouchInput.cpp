/*
 * Converts between screen and reference pixels with one factor for both axes, worked out from the
 * current screen size at each call, so a resize takes effect at once.
 */
#include "game/player/TouchInput.h"

#include "engine/input/Input.h"

#include <cmath>

namespace Vantoro::TouchInput {

float ScaleFor(int w, int h) {
    // A screen without area scales by 1, which keeps the divisions by the scale away from zero.
    if (w <= 0 || h <= 0) return 1;
    // For 2160 x 1920 the ratios are 2 and 1, so the scale is sqrt(2), about 1.41.
    return std::sqrt(static_cast<float>(w) / ReferenceWidth * (static_cast<float>(h) / ReferenceHeight));
}

float Scale() {
    return ScaleFor(engine::Screen::width(), engine::Screen::height());
}

engine::Vector2 ToReference(engine::Vector3 screen) {
    const float s = Scale();
    return {screen.x / s, screen.y / s};
}

float ToScreen(float referencePixels) {
    return referencePixels * Scale();
}

engine::Vector2 Pointer() {
    return ToReference(engine::Input::mousePosition());
}

engine::Vector2 ReferenceSize() {
    const float s = Scale();
    return {static_cast<float>(engine::Screen::width()) / s,
            static_cast<float>(engine::Screen::height()) / s};
}

} // namespace Vantoro::TouchInput
