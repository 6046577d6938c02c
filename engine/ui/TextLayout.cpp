/*
 * Breaks text into lines, fits it to a box and places its glyphs, with y growing upwards from the
 * bottom of the box. Text is parsed into styled runs, then flattened into characters with advances
 * for size 1, so trying another size needs no new font lookup of glyphs. Line breaking works on
 * those characters at a given scale, and both placement and measuring build on it. The parsed
 * text, the characters, the last layout and the last preferred size are cached separately; the
 * text must be set before either result is asked for.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Spaces allow a line break after them, are left out of a line's width when trailing, and yield no
// glyph. 0x3000 is the ideographic space; the no-break space is not listed, so lines do not break
// at it.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}
constexpr float kTolerance = 0.5f; // canvas units; float noise must not drop a line that fits
} // namespace

// The cached results are compared by settings and box or width, not by text, so a new text must
// clear their flags here.
void TextLayout::SetText(const std::string& text, bool richText) {
    if (_parsed && text == _text && richText == _richText) return;
    _text = text;
    _richText = richText;
    _parsed = false;
    _charsValid = false;
    _lastValid = false;
    _prefValid = false;
}

void TextLayout::Prepare(const TextSettings& s) {
    if (!_parsed) {
        // Plain text becomes a single run whose size 0 stands for the base size and whose colour
        // is left to the settings.
        _runs = _richText ? RichTextParser::Parse(_text)
                          : std::vector<TextRun>{TextRun{_text, {}, false, false, 0}};
        _parsed = true;
        _charsValid = false;
    }
    // Must come before the early return: a changed font size keeps the characters but changes what
    // SizeOf gives.
    _baseSize = s.fontSize;
    // Of the settings only bold selects another face, and with it other glyph indices and
    // advances.
    if (_charsValid && _charsFor.bold == s.bold) return;
    _charsFor = s;
    _chars.clear();
    std::vector<char32_t> cps;
    for (size_t r = 0; r < _runs.size(); ++r) {
        const Font& font = Font::Get(s.bold || _runs[r].bold);
        cps.clear();
        DecodeUtf8(_runs[r].text, cps);
        for (char32_t cp : cps) {
            if (cp == '\n') {
                _chars.push_back({cp, 0, static_cast<int>(r), 0});
            } else if (cp == '\t') {
                // A tab is stored as a space four times as wide, so later steps treat it like any
                // other space.
                int g = font.GlyphIndex(' ');
                _chars.push_back({' ', g, static_cast<int>(r), font.Advance(g) * 4});
            } else if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) {
                int g = font.GlyphIndex(cp);
                _chars.push_back({cp, g, static_cast<int>(r), font.Advance(g)});
            }
        }
    }
    _charsValid = true;
}

// A run's own size wins over the base size, and the scale applies to both: at scale 0.5 a base of
// 40 gives 20 and a run of 60 gives 30.
float TextLayout::SizeOf(const Char& c, float scale) const {
    float s = _runs[static_cast<size_t>(c.run)].size;
    return (s > 0 ? s : _baseSize) * scale;
}

// Must agree with the face chosen in Prepare, since a glyph index has meaning only in its own
// font.
bool TextLayout::BoldOf(const Char& c) const {
    return _charsFor.bold || _runs[static_cast<size_t>(c.run)].bold;
}

// Greedy breaking into half-open ranges of `_chars`; returns true when a word had to be cut. With
// advances of 10, no kerning and a width of 35, "aa bb" overflows at the first b (30 + 10), so the
// lines are [0, 3) and [3, 5), each 20 wide. Empty text gives no lines at all.
bool TextLayout::BreakLines(float scale, bool wrap, float maxWidth, std::vector<Line>& lines) const {
    lines.clear();
    const int n = static_cast<int>(_chars.size());
    if (n == 0) return false;
    auto kern = [&](int i, int lineStart) {
        if (i <= lineStart) return 0.0f;
        const Char& a = _chars[static_cast<size_t>(i - 1)];
        const Char& b = _chars[static_cast<size_t>(i)];
        // Kerning applies only between neighbours of one face and size; the first character of a
        // line has none.
        if (a.cp == '\n' || BoldOf(a) != BoldOf(b) || SizeOf(a, scale) != SizeOf(b, scale)) return 0.0f;
        return Font::Get(BoldOf(b)).Kerning(a.glyph, b.glyph) * SizeOf(b, scale);
    };
    auto advance = [&](int i) {
        return _chars[static_cast<size_t>(i)].advance * SizeOf(_chars[static_cast<size_t>(i)], scale);
    };
    auto close = [&](int b, int e) {
        Line l{b, e, 0, 0, 0};
        float pen = 0;
        for (int i = b; i < e; ++i) {
            const Char& c = _chars[static_cast<size_t>(i)];
            pen += kern(i, b) + advance(i);
            // The width stops at the last visible character, so trailing spaces do not shift
            // centred or right-aligned lines.
            if (!IsSpace(c.cp)) l.width = pen;
            const Font& f = Font::Get(BoldOf(c));
            float size = SizeOf(c, scale);
            l.ascent = std::max(l.ascent, f.ascent() * size);
            l.descent = std::max(l.descent, f.descent() * size);
        }
        if (b == e) { // an empty line is as tall as a line of the text's size there
            const Font& f = Font::Get(_charsFor.bold);
            float size = b < n ? SizeOf(_chars[static_cast<size_t>(b)], scale) : _baseSize * scale;
            l.ascent = f.ascent() * size;
            l.descent = f.descent() * size;
        }
        lines.push_back(l);
    };

    bool split = false;
    int start = 0, lastBreak = -1;
    float x = 0;
    for (int i = 0; i < n; ++i) {
        const Char& c = _chars[static_cast<size_t>(i)];
        if (c.cp == '\n') {
            close(start, i);
            start = i + 1;
            x = 0;
            lastBreak = -1;
            continue;
        }
        float a = kern(i, start) + advance(i);
        // Spaces may hang past the edge without starting a new line. `i > start` puts at least one
        // character on each line, so the loop moves on even at width 0; the 0.01 absorbs float
        // noise.
        if (wrap && i > start && !IsSpace(c.cp) && x + a > maxWidth + 0.01f) {
            if (lastBreak > start) {
                close(start, lastBreak);
                start = lastBreak;
            } else {
                close(start, i); // a word longer than the line
                start = i;
                split = true;
            }
            x = 0;
            // Measures the part of the word carried over. It is summed afresh because its first
            // character loses its kerning at the new line start.
            for (int k = start; k < i; ++k)
                x += kern(k, start) + advance(k);
            lastBreak = -1;
            --i; // this character again, on the new line
            continue;
        }
        x += a;
        if (IsSpace(c.cp)) lastBreak = i + 1;
    }
    // Also runs after a final '\n', which therefore adds an empty last line.
    close(start, n);
    return split;
}

float TextLayout::LinesHeight(const std::vector<Line>& lines, size_t count, float lineSpacing) const {
    if (count == 0) return 0;
    float h = 0;
    for (size_t i = 0; i < count; ++i)
        h += (lines[i].ascent + lines[i].descent) * lineSpacing;
    const Line& last = lines[count - 1];
    // Two lines of 50 at spacing 1.2 add up to 120; taking off 0.2 * 50 leaves 110, that is 50 +
    // 10 + 50.
    return h - (lineSpacing - 1.0f) * (last.ascent + last.descent); // spacing goes between lines only
}

// Reads `_lastSettings`, so Layout must store the settings before calling this. `count` may be
// smaller than the number of lines, and only those are placed.
void TextLayout::Place(const std::vector<Line>& lines, size_t count, float scale, Vector2 box,
                       TextLayoutResult& out) const {
    const TextSettings& s = _lastSettings;
    // The alignment value is row * 3 + column: 5 gives column 2 and row 1, right-aligned and
    // vertically centred.
    int column = static_cast<int>(s.alignment) % 3;
    int row = static_cast<int>(s.alignment) / 3;
    float total = LinesHeight(lines, count, s.lineSpacing);
    // Top edge of the block: for a box 100 high and 60 of text it is 100, 80 or 60 for top, middle
    // and bottom.
    float y = row == 0 ? box.y : (row == 1 ? (box.y + total) * 0.5f : total);
    out.glyphs.clear();
    out.width = 0;
    for (size_t li = 0; li < count; ++li) {
        const Line& l = lines[li];
        float baseline = y - l.ascent;
        // Negative when the line is wider than the box: a 140 line centred in 100 starts at -20
        // and sticks out on both sides.
        float pen = column == 0 ? 0 : (column == 1 ? (box.x - l.width) * 0.5f : box.x - l.width);
        for (int i = l.begin; i < l.end; ++i) {
            const Char& c = _chars[static_cast<size_t>(i)];
            const TextRun& run = _runs[static_cast<size_t>(c.run)];
            float size = SizeOf(c, scale);
            if (i > l.begin) {
                const Char& p = _chars[static_cast<size_t>(i - 1)];
                // The same kerning rule as in BreakLines; if they differed, glyphs would not fill
                // the width used for alignment.
                if (BoldOf(p) == BoldOf(c) && SizeOf(p, scale) == size)
                    pen += Font::Get(BoldOf(c)).Kerning(p.glyph, c.glyph) * size;
            }
            if (!IsSpace(c.cp))
                out.glyphs.push_back({c.glyph, pen, baseline, size, run.color.value_or(s.color), BoldOf(c),
                                      s.italic || run.italic});
            pen += c.advance * size;
        }
        out.width = std::max(out.width, l.width);
        y -= (l.ascent + l.descent) * s.lineSpacing;
    }
    out.lineCount = static_cast<int>(count);
    out.height = total;
    out.fontSize = s.fontSize * scale;
    out.truncated = count < lines.size();
}

// Returns a reference to the cached result, which the next call with other input overwrites.
const TextLayoutResult& TextLayout::Layout(const TextSettings& s, Vector2 box) {
    if (_lastValid && _parsed && s == _lastSettings && box == _lastBox) return _last;
    Prepare(s);
    _lastSettings = s;
    _lastBox = box;
    _lastValid = true;
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    std::vector<Line> lines;
    float scale = 1;
    if (s.bestFit && s.fontSize > 0) {
        int lo = std::max(1, static_cast<int>(std::floor(s.minSize)));
        int hi = std::max(lo, static_cast<int>(std::floor(s.maxSize)));
        auto fits = [&](int size) {
            // Scaling, rather than replacing the font size, keeps runs with their own size in
            // proportion.
            float k = static_cast<float>(size) / s.fontSize;
            bool split = BreakLines(k, wrap, box.x, lines);
            float widest = 0;
            for (const Line& l : lines)
                widest = std::max(widest, l.width);
            // Shrinking beats breaking a word in two.
            return LinesHeight(lines, lines.size(), s.lineSpacing) <= box.y + kTolerance &&
                   (wrap ? !split : widest <= box.x + kTolerance);
        };
        // If no size fits, the smallest is used.
        int best = lo;
        // Binary search over whole sizes, taking it that sizes below a fitting one fit too. For 10
        // to 40 it tries 25 first, then 33 if that fits or 17 if not.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        scale = static_cast<float>(best) / s.fontSize;
    }
    // `lines` still holds the last size tried, which need not be the best, so the text is broken
    // again.
    BreakLines(scale, wrap, box.x, lines);
    size_t count = lines.size();
    // Whole lines are dropped from the end. Even the first goes if it is too tall, leaving no
    // glyphs.
    if (s.verticalOverflow == VerticalWrapMode::Truncate)
        while (count > 0 && LinesHeight(lines, count, s.lineSpacing) > box.y + kTolerance)
            --count;
    Place(lines, count, scale, box, _last);
    if (s.bestFit && s.fontSize > 0) _last.fontSize = std::round(scale * s.fontSize); // the whole size chosen
    return _last;
}

// Measures at the set font size, ignoring best fit. The x is the widest line without wrapping, y
// the height at `width`.
Vector2 TextLayout::PreferredSize(const TextSettings& s, float width) {
    if (_prefValid && _parsed && s == _prefSettings && width == _prefWidth) return _pref;
    Prepare(s);
    std::vector<Line> lines;
    BreakLines(1, false, 0, lines);
    float widest = 0;
    for (const Line& l : lines)
        widest = std::max(widest, l.width);
    // Without wrapping the lines of the first pass serve for the height as well.
    if (s.horizontalOverflow == HorizontalWrapMode::Wrap) BreakLines(1, true, width, lines);
    _pref = {widest, LinesHeight(lines, lines.size(), s.lineSpacing)};
    _prefSettings = s;
    _prefWidth = width;
    _prefValid = true;
    return _pref;
}

} // namespace engine
