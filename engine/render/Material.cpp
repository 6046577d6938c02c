/*
 * Exposes a material's look, from its colour to the unlit flag, to reflection by field name.
 */
#include "engine/render/Material.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(engine::Material) {
    using engine::Material;
    type.Field("color", &Material::color);
    type.Field("texture", &Material::texture);
    type.Field("tiling", &Material::tiling);
    type.Field("emission", &Material::emission);
    type.Field("unlit", &Material::unlit);
}
