#pragma once

#include "engine/render/Material.h"
#include "engine/render/MeshPart.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

/// Draws a procedural primitive with the object's transform.
///
/// Material slots: slot i colours submesh i. Submesh 0 is `shape` (the whole primitive); each entry of
/// `parts` is a further submesh coloured by its own `slot` (1 by default, so a character's second
/// material carries the skin of its head and hands). A slot past the end of `materials` falls back to
/// slot 0; with no materials at all the mesh is drawn light grey.
class MeshRenderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    std::vector<Material> materials{Material{}};
    std::vector<MeshPart> parts;
    bool castShadows = true;
    bool receiveShadows = true;

    /// Slot 0, created when the list is empty.
    Material& material();
    /// The material that colours `slot` (after the fall-back above).
    const Material& MaterialForSlot(int slot) const;
    /// Sets the colour of slot 0.
    void SetColor(Color color) { material().color = color; }

    /// Every enabled renderer on an active object, in the order they were enabled.
    static const std::vector<MeshRenderer*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
