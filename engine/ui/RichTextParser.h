#pragma once

#include "engine/core/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A stretch of text in one style.
struct TextRun {
    std::string text;           // UTF-8, tags removed
    std::optional<Color> color; // none: the label's own colour
    bool bold = false;
    bool italic = false;
    float size = 0; // 0: the label's own size
};

/// Reads the markup of rich-text labels: <b>, <i>, <color=name>, <color=#rgb>, <color=#rrggbb>,
/// <color=#rrggbbaa> (quotes around the value allowed), <size=N> and their closing tags, nested.
/// Anything else stays in the text as it is written: unknown tags, bad values, a closing tag that does not
/// close the innermost open tag, a '<' without its '>'. Tags still open at the end apply to the end.
class RichTextParser {
public:
    static std::vector<TextRun> Parse(std::string_view text);
    /// The text as shown, without the tags that were understood.
    static std::string StripTags(std::string_view text);
};

} // namespace engine
