/*
 * Every frame turns Value over MaxValue into the image's fill amount and, when a label is set, a
 * whole percentage.
 */
#include "game/prototypes/explosive/ProgressBar.h"

#include "engine/core/Mathf.h"
#include "engine/scene/Reflect.h"

#include <fmt/format.h>

namespace ExplosiveShootBall {

void ProgressBar::OnUpdate() {
    // An unset image is looked up on the own object, again each frame until one is found.
    if (!m_Image) m_Image = GetComponent<engine::Image>();
    if (!m_Image) return;
    // A zero maximum would fill with NaN; an empty bar says more.
    const float fill = MaxValue != 0 ? Value / MaxValue : 0.0f;
    m_Image->SetFillAmount(fill);
    // The label reads the image's own fill: Value 30 of MaxValue 120 gives 0.25 and "25%".
    if (ValueText) ValueText->SetText(fmt::format("{:.0f}%", m_Image->fillAmount * 100.0f));
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::ProgressBar) {
    using ExplosiveShootBall::ProgressBar;
    type.Field("MaxValue", &ProgressBar::MaxValue);
    type.Field("Value", &ProgressBar::Value);
    type.Field("ValueText", &ProgressBar::ValueText);
    type.Field("m_Image", &ProgressBar::m_Image);
}
