/*
 * Starts the analytics client, after asking for tracking permission where that is required. Each
 * of the four answers ends in the same Initialize call, so the answer settles when the client
 * starts, not whether it does.
 */
#include "game/services/AnalyticsInitializer.h"

#include "engine/scene/Reflect.h"
#include "engine/services/AnalyticsClient.h"

namespace Vantoro {

using engine::AnalyticsClient;
using engine::TrackingAuthorization;

void AnalyticsInitializer::OnStart() {
    // With no permission to wait for, the client starts right away and the answer methods below
    // are not used.
    if (!AnalyticsClient::TrackingPermissionRequired()) {
        AnalyticsClient::Initialize();
        return;
    }
    // The answer may come after this component is gone, so the callback captures a Ref it can test
    // rather than a bare this.
    engine::Ref<AnalyticsInitializer> self(this);
    AnalyticsClient::RequestTrackingPermission([self](TrackingAuthorization answer) {
        if (!self) {
            // The scene went before the answer came: the analytics start all the same.
            AnalyticsClient::Initialize();
            return;
        }
        switch (answer) {
        case TrackingAuthorization::NotDetermined:
            self->TrackingNotDetermined();
            break;
        case TrackingAuthorization::Restricted:
            self->TrackingRestricted();
            break;
        case TrackingAuthorization::Denied:
            self->TrackingDenied();
            break;
        case TrackingAuthorization::Authorized:
            self->TrackingAuthorized();
            break;
        }
    });
}

// This and the three methods below do the same work; the switch in OnStart picks one by the
// answer.
void AnalyticsInitializer::TrackingNotDetermined() {
    AnalyticsClient::Initialize();
}
void AnalyticsInitializer::TrackingRestricted() {
    AnalyticsClient::Initialize();
}
void AnalyticsInitializer::TrackingDenied() {
    AnalyticsClient::Initialize();
}
void AnalyticsInitializer::TrackingAuthorized() {
    AnalyticsClient::Initialize();
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::AnalyticsInitializer) {
    using Vantoro::AnalyticsInitializer;
    type.Operation("TrackingNotDetermined", &AnalyticsInitializer::TrackingNotDetermined);
    type.Operation("TrackingRestricted", &AnalyticsInitializer::TrackingRestricted);
    type.Operation("TrackingDenied", &AnalyticsInitializer::TrackingDenied);
    type.Operation("TrackingAuthorized", &AnalyticsInitializer::TrackingAuthorized);
}
