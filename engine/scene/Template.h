#pragma once

#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

/// A reusable object tree authored in a .template.json file; instantiated any number of times.
class Template : public Object {
public:
    std::string path;
    nlohmann::json root;
};

} // namespace engine
