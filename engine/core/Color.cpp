/*
 * Turns text into colours with channels from 0 to 1, giving nullopt for text it can't read. Names
 * are looked up in a table of hex strings and go through FromHex, so both routes share one
 * conversion.
 */
#include "engine/core/Color.h"

#include <cctype>
#include <string>

namespace engine {

namespace {
// The digit's value from 0 to 15 in either case, or -1, which FromHex takes as a reason to reject
// the whole string.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
} // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (hex.empty() || hex[0] != '#') return std::nullopt;
    hex.remove_prefix(1);
    int digits[8] = {};
    // Only rgb, rgba, rrggbb and rrggbbaa pass; the check also keeps the loop below within the
    // eight slots of digits.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (size_t i = 0; i < hex.size(); ++i)
        if ((digits[i] = HexDigit(hex[i])) < 0) return std::nullopt;
    Color c;
    if (hex.size() <= 4) {
        // Dividing by 15 equals doubling the digit: 8 gives 8/15, the same as 88 in the long form,
        // 136/255.
        c.r = digits[0] / 15.0f;
        c.g = digits[1] / 15.0f;
        c.b = digits[2] / 15.0f;
        c.a = hex.size() == 4 ? digits[3] / 15.0f : 1.0f;
    } else {
        // Two digits make one byte: a5 is 10 * 16 + 5 = 165, about 0.647.
        c.r = (digits[0] * 16 + digits[1]) / 255.0f;
        c.g = (digits[2] * 16 + digits[3]) / 255.0f;
        c.b = (digits[4] * 16 + digits[5]) / 255.0f;
        c.a = hex.size() == 8 ? (digits[6] * 16 + digits[7]) / 255.0f : 1.0f;
    }
    return c;
}

std::optional<Color> Color::FromName(std::string_view name) {
    struct Named {
        const char* name;
        const char* hex;
    };
    // Names must be lower case here, since the input is lowered before the comparison.
    static const Named table[] = {
        {"aqua", "#00ffff"},    {"black", "#000000"},    {"blue", "#0000ff"},      {"brown", "#a52a2a"},
        {"cyan", "#00ffff"},    {"darkblue", "#0000a0"}, {"fuchsia", "#ff00ff"},   {"green", "#008000"},
        {"grey", "#808080"},    {"gray", "#808080"},     {"lightblue", "#add8e6"}, {"lime", "#00ff00"},
        {"magenta", "#ff00ff"}, {"maroon", "#800000"},   {"navy", "#000080"},      {"olive", "#808000"},
        {"orange", "#ffa500"},  {"purple", "#800080"},   {"red", "#ff0000"},       {"silver", "#c0c0c0"},
        {"teal", "#008080"},    {"white", "#ffffff"},    {"yellow", "#ffff00"},
    };
    std::string lower(name);
    for (auto& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& n : table)
        if (lower == n.name) return FromHex(n.hex);
    return std::nullopt;
}

} // namespace engine
