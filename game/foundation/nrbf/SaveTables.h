#pragma once

#include "game/foundation/nrbf/SaveTable.h"

namespace CommonUI::Nrbf {

/// The two tables of the save store's main file.
struct SaveTables {
    IntTable ints;
    StringTable strings;
    bool operator==(const SaveTables&) const = default;
};

} // namespace CommonUI::Nrbf
