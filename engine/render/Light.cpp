#include "engine/render/Light.h"

#include "engine/app/Engine.h"
#include "engine/scene/Reflect.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> all;
    return all;
}
[[maybe_unused]] const int g_reset = Engine::AddStage(FrameStage::Reset, 0, [] { Registry().clear(); });
} // namespace

Light* Light::Active() {
    for (Light* l : Registry())
        if (!l->IsDestroying()) return l;
    return nullptr;
}

void Light::OnEnable() {
    Registry().push_back(this);
}

void Light::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

} // namespace engine

ENGINE_REFLECT(engine::Light) {
    using engine::Light;
    type.Field("color", &Light::color);
    type.Field("intensity", &Light::intensity);
    type.Field("shadows", &Light::shadows);
    type.Field("shadowStrength", &Light::shadowStrength);
    type.Field("shadowDistance", &Light::shadowDistance);
    type.Field("shadowResolution", &Light::shadowResolution);
}
