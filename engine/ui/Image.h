#pragma once

#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

class Sprite;
struct FlagDescription;

ENGINE_ENUM(ImageType,
            Simple, // the sprite stretched over the rectangle
            Sliced, // nine-sliced by the sprite's borders: corners keep their size (shrunk alike when they do
                    // not fit)
            Filled  // part of the sprite, by fillAmount
);
ENGINE_ENUM(FillMethod, Horizontal, Vertical, Radial360);

/// Draws a sprite tinted by `color` (no sprite: a plain rectangle). Filled images show `fillAmount` of
/// the sprite: Horizontal from the left (fillOrigin 0) or right (1), Vertical from the bottom (0) or top
/// (1), Radial360 sweeping from the bottom (0), right (1), top (2) or left (3), clockwise or not.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType imageType = ImageType::Simple; // "type" names the component in data files
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Sliced corners are the sprite's borders divided by this (2 halves the corner size).
    float pixelsPerUnitMultiplier = 1;

    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    /// Shows the library sprite called `name`; false (logged) when there is none, the sprite unchanged.
    bool SetSpriteByName(const std::string& name);
    /// Shows a flag.
    void SetFlag(const FlagDescription& flag);
    void SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }
    /// Makes the rectangle the sprite's size in pixels.
    void SetNativeSize();

    void PopulateMesh(UIMeshBuilder& mesh, const LayoutRect& rect) override;
    void CalculateLayoutInput(int axis, const UIRect& self, float& min, float& preferred,
                              float& flexible) override;
    void AddLayoutInputs(UILayoutInputs& in) const override;
    bool AddDrawInputs(UILayoutInputs& in) const override;

private:
    LayoutRect AspectRect(const LayoutRect& rect) const;
    void Sliced(UIMeshBuilder& mesh, const LayoutRect& rect) const;
    void Filled(UIMeshBuilder& mesh, const LayoutRect& rect) const;
};

} // namespace engine
