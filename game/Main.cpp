#include "engine/app/Application.h"

int main(int argc, char** argv) {
    return engine::Application::Run(argc, argv);
}
