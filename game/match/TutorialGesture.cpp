/*
 * Animates a hint picture by turning unscaled time into a phase from 0 up to 1 and feeding it to
 * two functions without side effects, one for position and one for opacity. OnEnable restarts the
 * cycle, and each update writes both results to the object's rect and graphic, where present.
 */
#include "game/match/TutorialGesture.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"

#include <cmath>

namespace Vantoro {

namespace {
float Smooth(float t) {
    // The clamp produces the rests: without pingPong, phase 0.1 gives a negative t and stays at
    // `from`, while 0.8 gives more than 1 and stays at `to`.
    t = engine::Mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}
} // namespace

engine::Vector2 TutorialGesture::PositionAt(float phase) const {
    float t;
    if (pingPong)
        t = Smooth(phase < 0.5f ? phase * 2 : 2 - phase * 2);
    else
        t = Smooth((phase - 0.2f) / 0.55f); // rest, slide, then hold before the lift
    return from + (to - from) * t;
}

float TutorialGesture::AlphaAt(float phase) const {
    if (pingPong) return 1;
    if (phase < 0.1f) return phase / 0.1f;
    // Phase 0.94 gives 0.06 / 0.15, an alpha of 0.4.
    if (phase > 0.85f) return engine::Mathf::Clamp01((1 - phase) / 0.15f);
    return 1;
}

void TutorialGesture::OnEnable() {
    _startTime = engine::Time::unscaledTime();
    OnUpdate();
}

void TutorialGesture::OnUpdate() {
    // The floor keeps a zero or negative period out of the division.
    const float length = period > 0.05f ? period : 0.05f;
    const float phase = std::fmod(engine::Time::unscaledTime() - _startTime, length) / length;
    if (auto* rect = GetComponent<engine::UIRect>()) rect->anchoredPosition = PositionAt(phase);
    if (auto* graphic = GetComponent<engine::Graphic>()) graphic->SetAlpha(AlphaAt(phase));
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::TutorialGesture) {
    using Vantoro::TutorialGesture;
    type.Field("from", &TutorialGesture::from);
    type.Field("to", &TutorialGesture::to);
    type.Field("period", &TutorialGesture::period);
    type.Field("pingPong", &TutorialGesture::pingPong);
}
