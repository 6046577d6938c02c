/*
 * Keeps enabled lights registered with the World and picks the one to render with.
 */
#include "engine/render/Light.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {} // namespace

Light* Light::Active() {
    // A light already being destroyed is passed over, so the next enabled one takes its place
    // without waiting for the removal in OnDisable.
    for (Light* l : World::Get().Enabled<Light>())
        if (!l->IsDestroying()) return l;
    return nullptr;
}

void Light::OnEnable() {
    World::Get().AddEnabled(this);
}

void Light::OnDisable() {
    World::Get().RemoveEnabled(this);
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
