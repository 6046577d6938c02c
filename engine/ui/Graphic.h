#pragma once

#include "engine/core/Color.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class UILayoutInputs;
class UIMeshBuilder;

/// A widget that draws: its colour, whether the pointer can hit it (`raycastTarget`), and the mesh it
/// makes of its rectangle. The plain graphic is a rectangle of its colour; Image and Text draw sprites and
/// glyphs. Game code may derive its own (lines, charts) by overriding PopulateMesh.
class Graphic : public UIBehaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    Graphic() : UIBehaviour(RoleGraphic) {}

    /// Adds this graphic's triangles. `rect` is localRect() of its UIRect; vertices are in that space.
    virtual void PopulateMesh(UIMeshBuilder& mesh, const LayoutRect& rect);
    /// The sizes a layout group reads from this graphic along `axis`; below 0 means "no opinion".
    virtual void CalculateLayoutInput(int axis, const UIRect& self, float& min, float& preferred,
                                      float& flexible);
    /// Adds every field PopulateMesh reads beyond the rectangle, so an unchanged interface keeps last
    /// frame's draw list. False when this type cannot tell (a type of the game's own): its canvases are
    /// then drawn anew every frame.
    virtual bool AddDrawInputs(UILayoutInputs& in) const;

    /// A multiplier on `color` that selectables set for their states (hover, press, disabled).
    Color tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    void SetAlpha(float alpha) { color.a = Mathf::Clamp01(alpha); }

private:
    Color _tint = Color::white();
};

} // namespace engine
