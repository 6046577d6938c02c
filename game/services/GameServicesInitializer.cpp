/*
 * Starts the game services for the configured environment and turns a failure into one line in the
 * error log.
 */
#include "game/services/GameServicesInitializer.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"

namespace Vantoro {

using engine::GameServices;

// A message "Timeout" with code 7 gives "Timeout - Error Code: 7".
std::string GameServicesInitializer::FailureLine(const GameServices::RequestFailure& failure) {
    return failure.message + " - Error Code: " + std::to_string(failure.errorCode);
}

void GameServicesInitializer::OnStart() {
    GameServices::InitializationOptions options;
    options.SetEnvironmentName(environment);
    // The callback captures nothing of this component, so it does not depend on the component
    // still existing when the answer comes.
    GameServices::InitializeAsync(options, [](const GameServices::RequestFailure* failure) {
        if (failure) engine::Log::Error(FailureLine(*failure));
    });
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::GameServicesInitializer) {
    type.Field("environment", &Vantoro::GameServicesInitializer::environment);
}
