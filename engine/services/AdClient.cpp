#include "engine/services/AdClient.h"

#include "engine/services/LocalAdClient.h"

namespace engine {

namespace {
std::shared_ptr<AdClient>& Installed() {
    static std::shared_ptr<AdClient> client;
    return client;
}
} // namespace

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
