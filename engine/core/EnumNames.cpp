/*
 * Recovers enumerator names from the text of an enum's declaration and pairs them by position with
 * values the compiler has already worked out, so initialisers are skipped and never evaluated.
 */
#include "engine/core/EnumNames.h"

#include <cctype>

namespace engine {

std::vector<std::pair<std::string, int>> ParseEnumEntries(std::string_view declaration,
                                                          const EnumSlot* values, size_t count) {
    std::vector<std::pair<std::string, int>> entries;
    size_t i = 0;
    // The count limit keeps the index into values in range.
    while (i < declaration.size() && entries.size() < count) {
        while (i < declaration.size() &&
               !(std::isalnum(static_cast<unsigned char>(declaration[i])) || declaration[i] == '_'))
            ++i;
        size_t start = i;
        while (i < declaration.size() &&
               (std::isalnum(static_cast<unsigned char>(declaration[i])) || declaration[i] == '_'))
            ++i;
        if (i == start) break;
        entries.emplace_back(std::string(declaration.substr(start, i - start)), values[entries.size()].value);
        // Skip the initialiser up to the next enumerator (initialisers hold no top-level commas).
        int depth = 0;
        // Commas inside parentheses don't end an enumerator: in "A = F(1, 2), B" the scan stops at
        // the comma before B, which the next pass skips as a separator.
        while (i < declaration.size() && !(declaration[i] == ',' && depth == 0)) {
            if (declaration[i] == '(') ++depth;
            if (declaration[i] == ')') --depth;
            ++i;
        }
    }
    return entries;
}

} // namespace engine
