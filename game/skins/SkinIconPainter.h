#pragma once

#include "engine/ui/Sprite.h"
#include "game/skins/SkinData.h"

#include <memory>

namespace Vantoro {

/// Draws a shop icon from a skin's own model: the model is built once, its meshes are read in their
/// rest pose and laid flat from a three-quarter front view, far parts first, each with a dark rim.
/// The pixels are painted the first time the icon is drawn.
class SkinIconPainter {
public:
    static constexpr int Size = 192;
    /// Null when the skin has no model or the model shows nothing.
    static std::shared_ptr<engine::Sprite> Paint(const SkinData& skin);
};

} // namespace Vantoro
