#include "engine/app/Application.h"
#include "game/devtools/DevToolsRig.h"

int main(int argc, char** argv) {
    engine::Application::SetStartHook(&DevToolsRig::Install);
    return engine::Application::Run(argc, argv);
}
