#pragma once

#include "engine/core/Object.h"

#include <string>

namespace engine {

/// Base of authored data (level lists, leagues, countries, skins, audio entries): tuning fields read
/// from an .asset.json file, shared by everything that references the file.
class DataAsset : public Object {
public:
    const std::string& assetPath() const { return _path; }
    /// After the fields are read: checks or derived values.
    virtual void OnLoaded() {}

private:
    friend class Assets;
    std::string _path;
};

} // namespace engine
