#pragma once

namespace Vantoro {

/// Kept for the carrying code's public surface; it holds nothing.
class PlayerBallHandler {};

} // namespace Vantoro
