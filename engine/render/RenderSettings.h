#pragma once

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

ENGINE_ENUM(FogMode, Linear, Exponential, ExponentialSquared);

/// The look of a scene's air and sky: ambient light, fog and the sky gradient behind everything.
/// The renderer uses the first enabled one; without any it draws the defaults below with no fog.
class RenderSettings : public Component {
public:
    /// Light that reaches every surface from all around (a little more from above).
    Color ambientColor{0.42f, 0.46f, 0.54f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.72f, 0.80f, 0.88f, 1};
    /// Exponential modes.
    float fogDensity = 0.01f;
    /// Linear mode: no fog before the start distance, only fog past the end.
    float fogStartDistance = 30;
    float fogEndDistance = 250;
    /// Sky gradient: straight up, at the horizon, straight down.
    Color skyTopColor{0.25f, 0.48f, 0.82f, 1};
    Color skyHorizonColor{0.78f, 0.86f, 0.94f, 1};
    Color skyBottomColor{0.36f, 0.40f, 0.44f, 1};

    /// The settings in force: the first enabled component, or the defaults.
    static const RenderSettings& Active();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
