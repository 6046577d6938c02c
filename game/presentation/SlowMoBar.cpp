#include "game/presentation/SlowMoBar.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"

#include <cmath>

namespace Vantoro {

bool SlowMoBar::Slowed() {
    return std::fabs(engine::Time::timeScale() - 1.0f) > 0.0001f;
}

void SlowMoBar::OnCreate() {
    if (!group) group = GetComponent<engine::CanvasGroup>();
    // Hidden from the first frame: the menu and a run at normal speed show no bar.
    if (auto* g = group.Get()) g->SetAlpha(Slowed() ? 1.0f : 0.0f);
}

void SlowMoBar::OnUpdate() {
    engine::CanvasGroup* g = group.Get();
    if (!g) return;
    const float target = Slowed() ? 1.0f : 0.0f;
    // Real time: at a time scale of 0.18 a scaled fade would crawl.
    const float step = fadeTime > 0 ? engine::Time::unscaledDeltaTime() / fadeTime : 1.0f;
    g->SetAlpha(engine::Mathf::MoveTowards(g->alpha, target, step));
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SlowMoBar) {
    type.Field("group", &Vantoro::SlowMoBar::group);
    type.Field("fadeTime", &Vantoro::SlowMoBar::fadeTime);
}
