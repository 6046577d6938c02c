/*
 * Exposes the placement, shape and slot of an extra mesh part, and the shape enum, to reflection.
 */
#include "engine/render/MeshPart.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(engine::MeshPart) {
    using engine::MeshPart;
    type.Field("shape", &MeshPart::shape);
    type.Field("position", &MeshPart::position);
    type.Field("rotation", &MeshPart::rotation);
    type.Field("scale", &MeshPart::scale);
    type.Field("slot", &MeshPart::slot);
}

ENGINE_REFLECT_ENUM(engine::PrimitiveShape);
