/*
 * Splits marked-up text into runs of one style in a single left-to-right scan. Characters gather
 * in a buffer; a tag that Apply accepts flushes the buffer as a run in the old style before the
 * style changes, and one it refuses is copied as plain characters. A stack keeps the style in
 * force before each open tag, so closing restores it. StripTags joins the text of the same runs,
 * so it agrees with Parse on what counts as a tag.
 */
#include "engine/ui/RichTextParser.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
enum class Tag { Bold, Italic, Colour, Size };

struct Style {
    std::optional<Color> color;
    bool bold = false, italic = false;
    float size = 0;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<Tag> TagOf(std::string_view name) {
    if (EqualsNoCase(name, "b")) return Tag::Bold;
    if (EqualsNoCase(name, "i")) return Tag::Italic;
    if (EqualsNoCase(name, "color")) return Tag::Colour;
    if (EqualsNoCase(name, "size")) return Tag::Size;
    return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The whole value must be a number: "12px" gives 12, while "12abc" and "0" give nothing.
std::optional<float> ParseSize(std::string_view v) {
    if (v.size() > 2 && EqualsNoCase(v.substr(v.size() - 2), "px")) v.remove_suffix(2);
    if (v.empty() || v.size() > 16) return std::nullopt;
    std::string s(v);
    char* end = nullptr;
    float f = std::strtof(s.c_str(), &end);
    // Written as a negated comparison so that NaN is turned away too.
    if (end != s.c_str() + s.size() || !(f > 0.0f) || f > 1000.0f) return std::nullopt;
    return f;
}

class Parser {
public:
    std::vector<TextRun> runs;

    void Run(std::string_view s) {
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '<') {
                // In "a < b <b>" another '<' comes before the first '>', so the first '<' stays
                // text and the real tag is still found.
                size_t close = s.find('>', i + 1);
                size_t nextOpen = s.find('<', i + 1);
                if (close != std::string_view::npos &&
                    (nextOpen == std::string_view::npos || nextOpen > close) && close - i - 1 <= 64 &&
                    Apply(s.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            _text += s[i++];
        }
        Flush();
    }

private:
    struct Open {
        Tag tag;
        Style before;
    };

    void Flush() {
        // Adjacent tags such as <b><i> leave no empty run between them.
        if (_text.empty()) return;
        runs.push_back({std::move(_text), _style.color, _style.bold, _style.italic, _style.size});
        // A moved-from string has an unspecified value, so it is cleared before reuse.
        _text.clear();
    }

    bool Apply(std::string_view body) {
        if (body.empty()) return false;
        if (body[0] == '/') {
            auto tag = TagOf(body.substr(1));
            if (!tag || _open.empty() || _open.back().tag != *tag) return false;
            Flush();
            _style = _open.back().before;
            _open.pop_back();
            return true;
        }
        size_t eq = body.find('=');
        std::string_view name = body.substr(0, eq);
        std::string_view value =
            eq == std::string_view::npos ? std::string_view() : Unquote(body.substr(eq + 1));
        auto tag = TagOf(name);
        if (!tag) return false;
        // Edits go to a copy, so a refused value leaves the style, the stack and the buffer
        // untouched.
        Style next = _style;
        switch (*tag) {
        case Tag::Bold:
        case Tag::Italic:
            if (eq != std::string_view::npos) return false;
            (*tag == Tag::Bold ? next.bold : next.italic) = true;
            break;
        case Tag::Colour: {
            if (value.empty()) return false;
            auto c = value[0] == '#' ? Color::FromHex(value) : Color::FromName(value);
            if (!c) return false;
            next.color = *c;
            break;
        }
        case Tag::Size: {
            auto f = ParseSize(value);
            if (!f) return false;
            next.size = *f;
            break;
        }
        }
        Flush();
        // Keeps the style from before this tag: in <size=20>a<size=30>b</size>c the closing tag
        // brings c back to 20.
        _open.push_back({*tag, _style});
        _style = next;
        return true;
    }

    std::string _text;
    Style _style;
    std::vector<Open> _open;
};
} // namespace

std::vector<TextRun> RichTextParser::Parse(std::string_view text) {
    Parser p;
    p.Run(text);
    return std::move(p.runs);
}

std::string RichTextParser::StripTags(std::string_view text) {
    std::string out;
    for (const auto& r : Parse(text))
        out += r.text;
    return out;
}

} // namespace engine
