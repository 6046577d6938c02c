/*
 * Chooses the ambient, fog and sky values to draw with, and registers those fields by name for
 * reflection. Enabling or disabling a component updates the World list that Active searches afresh
 * on each call.
 */
#include "engine/render/RenderSettings.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {} // namespace

const RenderSettings& RenderSettings::Active() {
    for (RenderSettings* s : World::Get().Enabled<RenderSettings>())
        if (!s->IsDestroying()) return *s;
    // Built when a call first finds no usable component, then kept, so the returned reference
    // stays valid.
    static const RenderSettings defaults;
    return defaults;
}

void RenderSettings::OnEnable() {
    World::Get().AddEnabled(this);
}

void RenderSettings::OnDisable() {
    World::Get().RemoveEnabled(this);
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
