#pragma once

namespace engine {

/// What a rig mesh shows, which decides its colour.
enum class RigRole { Shirt, Shorts, Socks, Skin, Boots, Hair, Gloves, Eyes };

} // namespace engine
