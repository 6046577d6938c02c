#pragma once

#include "engine/core/Object.h"
#include "engine/scene/LoadContext.h"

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
    /// The file's object tree as read. The writable form forgets the lists kept from earlier builds.
    nlohmann::json& root();
    const nlohmann::json& root() const;
    /// Lists read by earlier builds of this template, copied by the next ones.
    FieldMemo& memo() const { return _memo; }
    /// Keeps checked text to parse when the tree is first asked for: a scene refers to many
    /// templates (every skin in the shop) and builds few of them.
    void SetPendingText(std::string text);

private:
    std::unique_ptr<nlohmann::json> _root;
    mutable std::string _pending;
    mutable bool _hasPending = false;
    mutable FieldMemo _memo;
    void ParsePending() const;
};

} // namespace engine
