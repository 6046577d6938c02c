#include "engine/services/AdClient.h"

#include "engine/core/ContextSlot.h"
#include "engine/services/LocalAdClient.h"

namespace engine {

struct AdClientState {
    std::shared_ptr<AdClient> client;
};

namespace {
std::shared_ptr<AdClient>& Installed() {
    return ContextSlot<AdClientState>::Get().client;
}
} // namespace

ModuleState AdClient::NewState() {
    return MakeModuleState<AdClientState>();
}

// A fresh context gets a fresh network: no configuration or presenter leaks between runs.
void AdClient::Reset() {
    Installed().reset();
}

AdClient& AdClient::Get() {
    if (!Installed()) Installed() = std::make_shared<LocalAdClient>();
    return *Installed();
}

void AdClient::Set(std::shared_ptr<AdClient> client) {
    Get();
    Installed() = std::move(client);
}

} // namespace engine
