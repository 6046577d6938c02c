#include "engine/services/AdClient.h"

#include "engine/app/Engine.h"
#include "engine/services/LocalAdClient.h"

namespace engine {

namespace {
std::shared_ptr<AdClient>& Installed() {
    static std::shared_ptr<AdClient> client;
    return client;
}
} // namespace

AdClient& AdClient::Get() {
    static bool attached = false;
    if (!attached) {
        attached = true;
        // A fresh world gets a fresh network: no configuration or presenter leaks between runs.
        Engine::AddStage(FrameStage::Reset, 0, [] { Installed().reset(); });
    }
    if (!Installed()) Installed() = std::make_shared<LocalAdClient>();
    return *Installed();
}

void AdClient::Set(std::shared_ptr<AdClient> client) {
    Get();
    Installed() = std::move(client);
}

} // namespace engine
