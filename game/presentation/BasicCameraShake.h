#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace Vantoro {

/// A transform jitter: ShakeCamera hands back a routine for the caller to run (it starts nothing).
class BasicCameraShake : public engine::Component {
public:
    /// Jitters the object's local x and y by up to `shakeMagnitude` around where it stands, once a
    /// frame for `shakeDuration` seconds of scaled time, then puts it back exactly.
    engine::Routine ShakeCamera(float shakeDuration, float shakeMagnitude);
};

} // namespace Vantoro
