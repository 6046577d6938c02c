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

ENGINE_REFLECT(engine::PrimitiveShape) {
    using engine::PrimitiveShape;
    type.Value("Box", PrimitiveShape::Box);
    type.Value("Sphere", PrimitiveShape::Sphere);
    type.Value("Capsule", PrimitiveShape::Capsule);
    type.Value("Cylinder", PrimitiveShape::Cylinder);
    type.Value("Plane", PrimitiveShape::Plane);
    type.Value("Cone", PrimitiveShape::Cone);
    type.Value("Ring", PrimitiveShape::Ring);
}
