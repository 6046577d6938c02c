#include "engine/render/RenderSettings.h"

#include "engine/app/Engine.h"
#include "engine/scene/Reflect.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<RenderSettings*>& Registry() {
    static std::vector<RenderSettings*> all;
    return all;
}
[[maybe_unused]] const int g_reset = Engine::AddStage(FrameStage::Reset, 0, [] { Registry().clear(); });
} // namespace

const RenderSettings& RenderSettings::Active() {
    for (RenderSettings* s : Registry())
        if (!s->IsDestroying()) return *s;
    static const RenderSettings defaults;
    return defaults;
}

void RenderSettings::OnEnable() {
    Registry().push_back(this);
}

void RenderSettings::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::FogMode);

ENGINE_REFLECT(engine::RenderSettings) {
    using engine::RenderSettings;
    type.Field("ambientColor", &RenderSettings::ambientColor);
    type.Field("fog", &RenderSettings::fog);
    type.Field("fogMode", &RenderSettings::fogMode);
    type.Field("fogColor", &RenderSettings::fogColor);
    type.Field("fogDensity", &RenderSettings::fogDensity);
    type.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    type.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    type.Field("skyTopColor", &RenderSettings::skyTopColor);
    type.Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
    type.Field("skyBottomColor", &RenderSettings::skyBottomColor);
}
