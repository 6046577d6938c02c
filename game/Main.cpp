#include "engine/core/Version.h"

#include <cstdio>

int main() {
    std::printf("vantoro %s\n", engine::Version());
    return 0;
}
