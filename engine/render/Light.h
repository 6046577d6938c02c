#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

/// The sun: a directional light shining along its object's forward axis. The renderer uses the
/// first enabled one; it casts the scene's shadows when `shadows` is on.
class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1;
    bool shadows = true;
    /// How dark shadows get: 0 leaves them out, 1 removes all of this light.
    float shadowStrength = 0.8f;
    /// Shadows are drawn up to this far from the camera, fading out towards the end.
    float shadowDistance = 60;
    /// Side of the square shadow map in texels (clamped to 256..4096). 1024 keeps footballer-sized
    /// shadows readable over a 60 m view at a fraction of the fill cost of 2048.
    int shadowResolution = 1024;

    /// The light the renderer uses: the first enabled one, or null.
    static Light* Active();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
