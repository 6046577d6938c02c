/*
 * Gives the plain graphic its behaviour: a quad in its colour on the white sprite, no layout sizes
 * of its own, and its colour as the one draw input.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UILayoutInputs.h"
#include "engine/ui/UIMeshBuilder.h"

#include <typeinfo>

namespace engine {

void Graphic::PopulateMesh(UIMeshBuilder& mesh, const LayoutRect& rect) {
    mesh.SetTexture(Sprite::White().get());
    mesh.AddQuad(rect, {0, 1, 1, -1}, color);
}

// Leaves the three sizes as the caller set them.
void Graphic::CalculateLayoutInput(int, const UIRect&, float&, float&, float&) {}

bool Graphic::AddDrawInputs(UILayoutInputs& in) const {
    // Compares the exact type, so a derived class that does not override this method answers false
    // instead of reporting the colour alone.
    if (typeid(*this) != typeid(Graphic)) return false; // a mesh of its own, from fields we do not know
    in.AddColor(color);
    return true;
}

} // namespace engine

ENGINE_REFLECT(engine::Graphic) {
    using engine::Graphic;
    type.Field("color", &Graphic::color);
    type.Field("raycastTarget", &Graphic::raycastTarget);
    type.Operation("SetAlpha", &Graphic::SetAlpha);
}
