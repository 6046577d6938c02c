#pragma once

#include "engine/scene/Component.h"
#include "engine/services/GameServices.h"

#include <string>

namespace Vantoro {

/// Starts the game services for a named environment at the start of the first scene. Nothing waits
/// for it; a failure is logged with its error code and the game goes on without the services.
class GameServicesInitializer : public engine::Component {
public:
    std::string environment = "production";

    /// The error line of a failed start: the message, " - Error Code: " and the code.
    static std::string FailureLine(const engine::GameServices::RequestFailure& failure);

    void OnStart() override;
};

} // namespace Vantoro
