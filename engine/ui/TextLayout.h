#pragma once

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RichTextParser.h"

#include <string>
#include <vector>

namespace engine {

/// Where text sits in its box.
ENGINE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight);
/// Wrap: lines break at spaces (or inside a word too long for a line); Overflow: only at line feeds.
ENGINE_ENUM(HorizontalWrapMode, Wrap, Overflow);
/// Truncate: lines that do not fit the box's height are dropped; Overflow: all lines show.
ENGINE_ENUM(VerticalWrapMode, Truncate, Overflow);

struct TextSettings {
    float fontSize = 40;
    bool bold = false;
    bool italic = false;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    /// Shrinks (or grows) the font size within [minSize, maxSize] to the largest that fits the box.
    bool bestFit = false;
    float minSize = 10, maxSize = 40;

    bool operator==(const TextSettings&) const = default;
};

/// One glyph placed in the box: pen position on the baseline, canvas units from the box's bottom-left.
struct PlacedGlyph {
    int glyph = 0;
    float x = 0, baseline = 0;
    float size = 0;
    Color color;
    bool bold = false, italic = false;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;      // lines shown
    float width = 0;        // widest line shown
    float height = 0;       // height of the lines shown
    float fontSize = 0;     // the size used (differs from the setting under best fit)
    bool truncated = false; // lines were dropped
};

/// Breaks styled text into lines and places its glyphs in a box. Keeps the parsed text and the last
/// result, so a label that does not change costs nothing to lay out again.
class TextLayout {
public:
    /// Sets the text; with `richText` its markup is read (see RichTextParser).
    void SetText(const std::string& text, bool richText);
    /// The text laid out in a box of `box` canvas units.
    const TextLayoutResult& Layout(const TextSettings& settings, Vector2 box);
    /// Width of the text without wrapping, and its height when wrapped at `width` (the settings' size).
    Vector2 PreferredSize(const TextSettings& settings, float width);
    const std::vector<TextRun>& runs() const { return _runs; }

private:
    struct Char {
        char32_t cp;
        int glyph;
        int run;
        float advance; // em
    };
    struct Line {
        int begin, end;
        float width, ascent, descent;
    };
    void Prepare(const TextSettings& s);
    float SizeOf(const Char& c, float scale) const;
    bool BoldOf(const Char& c) const;
    bool BreakLines(float scale, bool wrap, float maxWidth, std::vector<Line>& lines) const;
    float LinesHeight(const std::vector<Line>& lines, size_t count, float lineSpacing) const;
    void Place(const std::vector<Line>& lines, size_t count, float scale, Vector2 box,
               TextLayoutResult& out) const;

    std::string _text;
    bool _richText = false;
    bool _parsed = false;
    std::vector<TextRun> _runs;
    std::vector<Char> _chars;
    TextSettings _charsFor; // the settings _chars were made with (face choice depends on bold)
    bool _charsValid = false;
    float _baseSize = 40;

    TextSettings _lastSettings;
    Vector2 _lastBox{-1, -1};
    bool _lastValid = false;
    TextLayoutResult _last;
    TextSettings _prefSettings;
    float _prefWidth = -1;
    Vector2 _pref;
    bool _prefValid = false;
};

} // namespace engine
