#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace engine {

/// JSON text to the value nlohmann::json::parse makes of it (the same types, numbers and last-wins
/// keys), in about half its time: scenes, templates and data assets are most of a start-up.
/// Text that is not valid JSON goes to nlohmann's own parser, so its errors read as before.
/// Throws json::parse_error (or out_of_range for "1e999") as json::parse does.
nlohmann::json ParseJson(std::string_view text);

/// As ParseJson, but text that is not valid JSON gives a discarded value, as
/// json::parse(text, nullptr, false) does.
nlohmann::json TryParseJson(std::string_view text);

/// What CheckJson found.
struct JsonCheck {
    bool valid = false;    ///< ParseJson would read it without an error
    bool isObject = false; ///< and its value is an object
    /// The type of the object's member asked for (any number says number_float); discarded when
    /// there is no such member.
    nlohmann::json::value_t memberType = nlohmann::json::value_t::discarded;
};

/// Checks JSON text without building its value, several times faster than a parse: for files
/// read now and parsed when first used, whose errors must still show when they are read.
JsonCheck CheckJson(std::string_view text, std::string_view member = {});

} // namespace engine
