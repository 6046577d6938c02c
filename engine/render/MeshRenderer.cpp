/*
 * Resolves material slots and keeps enabled renderers in the World's list, which All returns.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {
const Material& DefaultMaterial() {
    // Built once on first use; it has to outlive the call because callers get a reference to it.
    static const Material m = [] {
        Material d;
        d.color = Color(0.8f, 0.8f, 0.8f, 1.0f);
        return d;
    }();
    return m;
}
} // namespace

Material& MeshRenderer::material() {
    // Adding the entry also ends the grey fall-back: a renderer without materials turns white just
    // by calling this.
    if (materials.empty()) materials.emplace_back();
    return materials[0];
}

const Material& MeshRenderer::MaterialForSlot(int slot) const {
    if (materials.empty()) return DefaultMaterial();
    // With two materials, slot 1 gives the second, while slots 2 and -1 give the first.
    if (slot < 0 || slot >= static_cast<int>(materials.size())) return materials[0];
    return materials[static_cast<size_t>(slot)];
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return World::Get().Enabled<MeshRenderer>();
}

void MeshRenderer::OnEnable() {
    World::Get().AddEnabled(this);
}

void MeshRenderer::OnDisable() {
    World::Get().RemoveEnabled(this);
}

} // namespace engine

ENGINE_REFLECT(engine::MeshRenderer) {
    using engine::MeshRenderer;
    type.Field("shape", &MeshRenderer::shape);
    type.Field("materials", &MeshRenderer::materials);
    type.Field("parts", &MeshRenderer::parts);
    type.Field("castShadows", &MeshRenderer::castShadows);
    type.Field("receiveShadows", &MeshRenderer::receiveShadows);
}
