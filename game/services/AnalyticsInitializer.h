#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// Starts the analytics at the start of the first scene, asking the user's permission for tracking
/// first where the platform wants that; whatever the answer, the analytics start.
class AnalyticsInitializer : public engine::Component {
public:
    void TrackingNotDetermined();
    void TrackingRestricted();
    void TrackingDenied();
    void TrackingAuthorized();

    void OnStart() override;
};

} // namespace Vantoro
