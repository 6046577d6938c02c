#pragma once

namespace engine {

enum class ChildDirectedTreatment { Unspecified, True, False };

/// Settings the ad client applies to every request made after it is set.
struct AdRequestConfiguration {
    /// Asks the network to treat requests as directed at children (no personalised ads).
    ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
};

} // namespace engine
