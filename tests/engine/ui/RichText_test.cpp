// Rich-text markup and text layout: runs from nested and malformed tags (shown as written, never a
// crash), line breaking, truncation, best fit, alignment and sizes.
#include "engine/core/Random.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextParser.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTestKit.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <random>

using namespace engine;

namespace {

// Checks the path from marked-up text to placed glyphs: first the parser's styled runs, then the
// lines, sizes and positions the layout makes of them. Parse flattens the parser's output into Run
// values with colours as text, so ExpectRuns can compare plain fields. The layout tests go through
// Lay, which builds a new TextLayout for each call, and they derive expected positions from the
// font's own ascent and descent instead of fixed pixel values.
struct Run {
    Run(std::string t, std::string c = "", bool b = false, bool i = false, float sz = 0)
        : text(std::move(t)), color(std::move(c)), bold(b), italic(i), size(sz) {}
    std::string text;
    std::string color; // "" = the label's
    bool bold, italic;
    float size;
};

std::string Hex(const std::optional<Color>& c) {
    if (!c) return "";
    // Rounds instead of cutting off, so a byte that went through a float comes back unchanged:
    // 0x80 is 128 / 255, and times 255 may land just under 128.
    auto b = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", b(c->r), b(c->g), b(c->b), b(c->a));
}

std::vector<Run> Parse(const std::string& s) {
    std::vector<Run> out;
    for (const auto& r : RichTextParser::Parse(s))
        out.push_back({r.text, Hex(r.color), r.bold, r.italic, r.size});
    return out;
}

void ExpectRuns(const std::string& input, const std::vector<Run>& expected) {
    SCOPED_TRACE(input);
    auto got = Parse(input);
    // Stops before the loop could index past the shorter list. It leaves this helper only; the
    // calling test goes on with its next input.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].text, expected[i].text);
        EXPECT_EQ(got[i].color, expected[i].color);
        EXPECT_EQ(got[i].bold, expected[i].bold);
        EXPECT_EQ(got[i].italic, expected[i].italic);
        // 0 means no size tag is in force, the default of Run.
        EXPECT_EQ(got[i].size, expected[i].size);
    }
}

TEST(RichTextMarkup, NestedTagsMakeStyledRuns) {
    const std::string red = "#ff0000ff", lime = "#00ff00ff";
    ExpectRuns("plain", {{"plain"}});
    ExpectRuns("<b>bold</b> rest", {{"bold", "", true}, {" rest"}});
    ExpectRuns("<color=red>R<b>RB</b></color>", {{"R", red}, {"RB", red, true}});
    ExpectRuns("<color=#00ff0080>half</color>", {{"half", "#00ff0080"}});
    // Quotes around the value are dropped, and three-digit hex is widened: #f00 becomes #ff0000ff.
    ExpectRuns("<color=\"#f00\">q</color>", {{"q", red}});
    // Tag and colour names ignore case, so COLOR is closed by color.
    ExpectRuns("<COLOR=Lime>x</color>", {{"x", lime}});
    ExpectRuns("<size=60>big</size>", {{"big", "", false, false, 60}});
    // Each closing tag brings back the style around it: d returns to lime at size 20 after the
    // inner red, and e loses the size but keeps lime.
    ExpectRuns("<color=lime>a<size=20>b<color=#f00>c</color>d</size>e</color>",
               {{"a", lime},
                {"b", lime, false, false, 20},
                {"c", red, false, false, 20},
                {"d", lime, false, false, 20},
                {"e", lime}});
    ExpectRuns("<i>slanted</i>", {{"slanted", "", false, true}});
    // A tag left open applies to the end of the text.
    ExpectRuns("<b>left open", {{"left open", "", true}});
    EXPECT_EQ(RichTextParser::StripTags("<color=lime> Game State::  Player Goaled</color>"),
              " Game State::  Player Goaled");
}

TEST(RichTextMarkup, MalformedTagsStayAsText) {
    // The refused opening tag opens nothing, so its closing tag matches nothing either and the
    // whole input stays one run.
    ExpectRuns("<color=nocolor>x</color>", {{"<color=nocolor>x</color>"}});
    ExpectRuns("a < b > c", {{"a < b > c"}});
    ExpectRuns("</b>stray", {{"</b>stray"}});
    ExpectRuns("<size=abc>x", {{"<size=abc>x"}});
    ExpectRuns("<size=-4>x", {{"<size=-4>x"}});
    ExpectRuns("<b=1>x", {{"<b=1>x"}});
    ExpectRuns("<>", {{"<>"}});
    ExpectRuns("<b", {{"<b"}});
    // The first bracket starts no tag and stays as text, the tag after it counts, and the last
    // bracket is bold text.
    ExpectRuns("<<b>>", {{"<"}, {">", "", true}});
    // A closing tag that does not close the innermost open one is text in the current style.
    ExpectRuns("<b><i>x</b></i>y", {{"x</b>", "", true, true}, {"y", "", true}});
    ExpectRuns("Ünïcode ✓ <b>ß</b>", {{"Ünïcode ✓ "}, {"ß", "", true}});
}

TEST(RichTextMarkup, GarbageNeverBreaksTheLabel) {
    // A fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    // Tag characters are mixed with a two-byte letter and stray UTF-8 bytes. Bytes are drawn one
    // at a time, so even the valid letter often comes apart.
    const std::string alphabet = "<>/=#\"' abcolrsizeb0123456789\n\t\xc3\xa9\xff\x80\xe2";
    Canvas* canvas = ui_test::MakeCanvas();
    auto* label = ui_test::Add<RichText>(*canvas, "Label", {0, 0}, {0, 0}, {0, 0}, {300, 200});
    label->resizeTextForBestFit = true;
    for (int i = 0; i < 1500; ++i) {
        std::string s;
        // From 0 to 39 bytes, so empty text is among the cases.
        int n = static_cast<int>(rng() % 40);
        for (int k = 0; k < n; ++k)
            s += alphabet[rng() % alphabet.size()];
        size_t shown = 0;
        for (const auto& r : RichTextParser::Parse(s))
            shown += r.text.size();
        // The parser may take tags away but must not add bytes of its own.
        ASSERT_LE(shown, s.size());
        // The same label is reused, so each new text must replace the previous layout.
        label->text = s;
        const auto& laid = label->Layout();
        for (const auto& g : laid.glyphs)
            ASSERT_TRUE(std::isfinite(g.x) && std::isfinite(g.baseline) && g.size > 0);
    }
}

class TextLayouts : public testing_support::EngineTest {
protected:
    // With rich left false, tags are laid out as ordinary characters.
    TextLayoutResult Lay(const std::string& text, TextSettings s, Vector2 box, bool rich = false) {
        TextLayout layout;
        layout.SetText(text, rich);
        return layout.Layout(s, box);
    }
};

TEST_F(TextLayouts, WrapsAtSpacesAndBreaksOnlyOverlongWords) {
    TextSettings s;
    s.fontSize = 40;
    // The very wide box gives the natural width of the text; 0.6 of that is too narrow for one
    // line but enough for two.
    auto oneLine = Lay("one two three four", s, {10000, 1000});
    EXPECT_EQ(oneLine.lineCount, 1);
    float full = oneLine.width;
    auto wrapped = Lay("one two three four", s, {full * 0.6f, 1000});
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.width, full * 0.6f + 0.01f);
    // Baselines step down by one line height.
    float lineHeight = (Font::Get(false).ascent() + Font::Get(false).descent()) * 40;
    std::vector<float> baselines;
    // Collects one baseline per line. It relies on glyphs coming line by line, and the tolerance
    // absorbs rounding within a line.
    for (const auto& g : wrapped.glyphs)
        if (baselines.empty() || std::fabs(baselines.back() - g.baseline) > 0.01f)
            baselines.push_back(g.baseline);
    ASSERT_EQ(baselines.size(), 2u);
    EXPECT_NEAR(baselines[0] - baselines[1], lineHeight, 0.01f);
    // Positions are measured upwards from the bottom of the box, so the top line has the largest
    // baseline.
    EXPECT_NEAR(baselines[0], 1000 - Font::Get(false).ascent() * 40, 0.01f)
        << "upper-left: the first line at the top";

    auto word = Lay("Supercalifragilistic", s, {120, 1000});
    EXPECT_GT(word.lineCount, 1) << "a word longer than the line is broken";
    EXPECT_LE(word.width, 120.01f);

    // s keeps this setting for the check after it, where a box 10 wide would otherwise break the
    // words.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lay("one two three four", s, {full * 0.6f, 1000}).lineCount, 1);
    // The empty line between the two feeds counts, which makes four.
    EXPECT_EQ(Lay("line\nfeeds\n\nkept", s, {10, 1000}).lineCount, 4);
}

TEST_F(TextLayouts, TruncateDropsLinesThatDoNotFit) {
    TextSettings s;
    s.fontSize = 40;
    float lineHeight = (Font::Get(false).ascent() + Font::Get(false).descent()) * 40;
    const std::string five = "a\nb\nc\nd\ne";
    // Room for two and a half lines: the third does not fit whole and is dropped with the rest.
    auto cut = Lay(five, s, {500, lineHeight * 2.5f});
    EXPECT_EQ(cut.lineCount, 2);
    EXPECT_TRUE(cut.truncated);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    auto all = Lay(five, s, {500, lineHeight * 2.5f});
    EXPECT_EQ(all.lineCount, 5);
    EXPECT_FALSE(all.truncated);
    EXPECT_NEAR(all.height, lineHeight * 5, 0.01f);
    s.lineSpacing = 2;
    // Five lines have four gaps. At spacing 2 each line after the first takes two line heights, so
    // 1 + 4 * 2 = 9.
    EXPECT_NEAR(Lay(five, s, {500, 100}).height, lineHeight * 9, 0.01f) << "spacing goes between lines";
}

TEST_F(TextLayouts, BestFitPicksTheLargestSizeThatFits) {
    TextSettings s;
    s.fontSize = 100;
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 120;
    auto narrow = Lay("CONGRATULATIONS", s, {400, 300});
    EXPECT_EQ(narrow.lineCount, 1) << "shrinking beats breaking the word";
    EXPECT_LE(narrow.width, 400.5f);
    EXPECT_LT(narrow.fontSize, 120);
    EXPECT_GE(narrow.fontSize, 10);
    // One size up would not fit.
    TextSettings bigger = s;
    // Best fit is turned off so that the size is taken as given, and overflow keeps the word on
    // one line so that its full width can be compared with the box.
    bigger.bestFit = false;
    bigger.fontSize = narrow.fontSize + 1;
    bigger.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_GT(Lay("CONGRATULATIONS", bigger, {400, 300}).width, 400.0f);
    // The result goes beyond fontSize 100: with best fit on, minSize and maxSize set the range.
    EXPECT_EQ(Lay("OK", s, {400, 300}).fontSize, 120) << "short text grows to the maximum";
    EXPECT_EQ(Lay("a b c d e f g h i j k l m n o p q r s t u v w x y z", s, {20, 20}).fontSize, 10)
        << "never below the minimum";
}

TEST_F(TextLayouts, AlignmentPlacesLinesInTheBox) {
    TextSettings s;
    s.fontSize = 50;
    const Vector2 box{800, 400};
    s.alignment = TextAnchor::MiddleCenter;
    auto mid = Lay("Play", s, box);
    ASSERT_FALSE(mid.glyphs.empty());
    float left = mid.glyphs.front().x, right = left + mid.width;
    EXPECT_NEAR((left + right) * 0.5f, 400, 0.5f);
    float lineHeight = (Font::Get(false).ascent() + Font::Get(false).descent()) * 50;
    // The line is centred on 200, half the box height, so its top is half a line height above that
    // and the baseline one ascent below the top.
    EXPECT_NEAR(mid.glyphs.front().baseline, 200 + lineHeight * 0.5f - Font::Get(false).ascent() * 50, 0.01f);
    s.alignment = TextAnchor::LowerRight;
    auto lr = Lay("Play", s, box);
    EXPECT_NEAR(lr.glyphs.front().x + lr.width, 800, 0.5f);
    // The descent of the last line rests on the bottom edge, which leaves the baseline one descent
    // above 0.
    EXPECT_NEAR(lr.glyphs.front().baseline, Font::Get(false).descent() * 50, 0.01f);
}

TEST_F(TextLayouts, RichSizesColoursAndMissingGlyphs) {
    TextSettings s;
    s.fontSize = 40;
    s.color = Color::white();
    auto r = Lay("<size=80>A</size><color=red>a</color>", s, {1000, 500}, true);
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_EQ(r.glyphs[0].size, 80);
    EXPECT_EQ(r.glyphs[1].size, 40);
    EXPECT_TRUE(r.glyphs[1].color == Color::red());
    EXPECT_TRUE(r.glyphs[0].color == Color::white());
    // The ascent is taken at size 80, not 40, although the line also holds a letter at the smaller
    // size.
    EXPECT_NEAR(r.glyphs[0].baseline, 500 - Font::Get(false).ascent() * 80, 0.01f)
        << "the line is as tall as its tallest";
    // Characters the face lacks show as its box; damaged UTF-8 shows replacement marks.
    auto cjk = Lay("\xe4\xbd\xa0\xe5\xa5\xbd", s, {1000, 500});
    ASSERT_EQ(cjk.glyphs.size(), 2u);
    // Glyph 0 is the font's box for missing characters; each three-byte character gives one.
    EXPECT_EQ(cjk.glyphs[0].glyph, 0);
    // The literal is split because a hex escape takes every hex digit that follows, so the b would
    // become part of it.
    auto bad = Lay("a\xff\xfe"
                   "b",
                   s, {1000, 500});
    // Each of the two bad bytes gets a mark of its own, between the a and the b.
    ASSERT_EQ(bad.glyphs.size(), 4u);
    EXPECT_EQ(bad.glyphs[1].glyph, Font::Get(false).GlyphIndex(0xFFFD));
    // Shows that the font really has the replacement mark; otherwise the check above would also
    // pass with the missing-character box.
    EXPECT_NE(bad.glyphs[1].glyph, 0);
}

} // namespace
