#pragma once

namespace engine {
/// The program's version, from the build.
const char* Version();
} // namespace engine
