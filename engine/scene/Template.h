#pragma once

#include "engine/core/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace engine {

/// A reusable object tree authored in a .template.json file; instantiated any number of times.
class Template : public Object {
public:
    Template();
    ~Template() override;
    std::string path;
    /// The file's object tree as read.
    nlohmann::json& root() { return *_root; }
    const nlohmann::json& root() const { return *_root; }

private:
    std::unique_ptr<nlohmann::json> _root;
};

} // namespace engine
