#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Vantoro {

/// The run's pointer in the reference screen's pixels (1080 x 1920, as the canvas lays out), so a
/// drag means the same pull at every window size. The scale is uniform (the geometric mean of the
/// two axes' ratios, like the canvas with its width/height match at one half): a landscape window
/// keeps drags round, and its reference size is wider than tall.
namespace TouchInput {

inline constexpr float ReferenceWidth = 1080;
inline constexpr float ReferenceHeight = 1920;

/// Screen pixels per reference pixel for a screen of w x h pixels.
float ScaleFor(int w, int h);
/// Screen pixels per reference pixel for the current screen.
float Scale();
/// A screen position in reference pixels.
engine::Vector2 ToReference(engine::Vector3 screen);
/// A length in reference pixels as screen pixels.
float ToScreen(float referencePixels);
/// The pointer in reference pixels.
engine::Vector2 Pointer();
/// The screen's size in reference pixels (1080 x 1920 for any 9:16 portrait screen).
engine::Vector2 ReferenceSize();

} // namespace TouchInput

} // namespace Vantoro
