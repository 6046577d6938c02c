/*
 * Sets a start hook that installs the developer tools, then hands over to the engine, whose result
 * becomes the exit code.
 */
#include "engine/app/Application.h"
#include "game/devtools/DevToolsRig.h"
#include "game/devtools/DeveloperOnly.h"

int main(int argc, char** argv) {
    engine::Application::SetStartHook([](const engine::Options& options) {
        Vantoro::DeveloperOnly::Install(options);
        DevToolsRig::Install(options);
    });
    return engine::Application::Run(argc, argv);
}
