/*
 * Lists an element's size overrides as layout inputs and registers them for reflection.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/UILayoutInputs.h"

namespace engine {

void LayoutElement::AddLayoutInputs(UILayoutInputs& in) const {
    in.AddWord(ignoreLayout);
    // Unset values go in as well, in a fixed order, so the sequence keeps its length and a
    // minWidth of 50 differs from a minHeight of 50.
    for (float v : {minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight})
        in.AddFloat(v);
}

} // namespace engine

ENGINE_REFLECT(engine::LayoutElement) {
    using engine::LayoutElement;
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    type.Field("minWidth", &LayoutElement::minWidth);
    type.Field("minHeight", &LayoutElement::minHeight);
    type.Field("preferredWidth", &LayoutElement::preferredWidth);
    type.Field("preferredHeight", &LayoutElement::preferredHeight);
    type.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    type.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}
