#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;

/// The game's interface art, drawn by code: shapes to tint (ui/white, ui/rounded, ui/rounded_outline,
/// ui/pill, ui/button, ui/shadow, ui/glow, ui/gradient, ui/circle, ui/ring, ui/star, ui/check, ui/close,
/// ui/lock, ui/play, ui/retry, ui/pause, ui/gear) and coloured icons (ui/coin, ui/gem, ui/trophy,
/// ui/chest_closed, ui/chest_open, ui/ad). Pixels are painted when a sprite is first drawn.
class SpriteLibrary {
public:
    /// A new sprite called `name`; null when the library has no such sprite.
    static std::shared_ptr<Sprite> Make(const std::string& name);
    static std::vector<std::string> Names();
};

} // namespace engine
