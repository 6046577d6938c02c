// The game's JSON reader must give exactly what nlohmann's parser gives: the same value types
// (a level's 3 and 3.0 read differently), the same last-wins keys, and the same errors.
#include "engine/core/JsonText.h"
#include "engine/core/Paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

using nlohmann::json;

namespace {

// Equal values of equal types all the way down (json's == takes 1 and 1.0 as equal).
void ExpectSame(const json& a, const json& b, const std::string& where) {
    // An ASSERT here leaves only this call of the helper: the caller goes on with the next
    // sibling, so one run can report several differences.
    ASSERT_EQ(a.type(), b.type()) << where;
    if (a.is_object()) {
        ASSERT_EQ(a.size(), b.size()) << where;
        // The loop tests only ia, and the size check above keeps ib in range. nlohmann's default
        // objects are sorted by key, so both sides walk in the same order.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            ASSERT_EQ(ia.key(), ib.key()) << where;
            ExpectSame(ia.value(), ib.value(), where + "/" + ia.key());
        }
    } else if (a.is_array()) {
        ASSERT_EQ(a.size(), b.size()) << where;
        for (size_t i = 0; i < a.size(); ++i)
            ExpectSame(a[i], b[i], where + "/" + std::to_string(i));
    } else {
        // The text tells -0.0 from 0.0, which == would take as equal.
        EXPECT_EQ(a.dump(), b.dump()) << where;
    }
}

// Turns either outcome into one string, the dumped value or "error: " and the message. No JSON
// dump starts with that prefix, so a value cannot pass for an error.
std::string Reference(const std::string& text) {
    try {
        return json::parse(text).dump();
    } catch (const json::exception& e) {
        return std::string("error: ") + e.what();
    }
}

// Built like Reference so that the two compare directly. An exception that is not a
// json::exception escapes and fails the test.
std::string Ours(const std::string& text) {
    try {
        return engine::ParseJson(text).dump();
    } catch (const json::exception& e) {
        return std::string("error: ") + e.what();
    }
}

TEST(JsonText, ReadsEachFormAsNlohmannDoes) {
    // The long integers sit on both sides of the 64-bit limits: 18446744073709551615 still fits an
    // unsigned integer, and one more becomes a double. 1e-400 is too small for a double and reads
    // as zero, not as an error.
    const std::string valid[] = {
        "0",
        "-0",
        "3",
        "-3",
        "3.0",
        "-0.0",
        "1e2",
        "1E+2",
        "2.5e-3",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "1e-400",
        "0.1000000000000000055511151231257827",
        "123456789012345678901234567890",
        "true",
        "false",
        "null",
        " \t\r\n[ ] ",
        "{}",
        "[[[]]]",
        R"({"a": 1, "b": [1, 2.5, "x"], "c": {"d": null}})",
        R"({"k": 1, "k": {"deep": true}})", // the last of a repeated key
        R"({"k": {"deep": true}, "k": 2})",
        R"("esc \" \\ \/ \b \f \n \r \t")",
        R"("\u0041\u00e9\u20ac\ud83d\ude00\u0000")",
        "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xed\x9f\xbf \xf4\x8f\xbf\xbf\"",
        "\xef\xbb\xbf{\"bom\": 1}",
        R"({"": ""})",
    };
    for (const std::string& text : valid) {
        SCOPED_TRACE(text);
        ExpectSame(engine::ParseJson(text), json::parse(text), "");
        ExpectSame(engine::TryParseJson(text), json::parse(text), "");
        EXPECT_TRUE(engine::CheckJson(text).valid);
    }
}

TEST(JsonText, NumbersRoundToTheDoubleNlohmannGives) {
    // Short numbers take a quicker road than strtod: they must land on the same double, bit for bit.
    std::mt19937_64 random(27);
    std::uniform_real_distribution<double> spread(-30.0, 30.0);
    for (int i = 0; i < 20000; ++i) {
        // Drawing the exponent evenly spreads the values over sixty powers of ten; drawing the
        // value itself would crowd them near the top.
        const double value = std::pow(10.0, spread(random)) * (random() % 2 ? 1 : -1);
        for (int precision : {1, 6, 9, 15, 16, 17}) {
            char text[64];
            // %e counts digits after the point, so precision 17 writes 18 significant digits where
            // %g writes 17. %g may also drop the point: 3.2 at precision 1 becomes "3", which
            // parses as an integer, and get<double>() brings it back to a double.
            std::snprintf(text, sizeof text, i % 2 ? "%.*g" : "%.*e", precision, value);
            const double ours = engine::ParseJson(text).get<double>();
            const double theirs = json::parse(text).get<double>();
            ASSERT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << text;
        }
    }
    // 9007199254740993 is 2^53 + 1, which no double holds, so it has to stay an integer to print
    // unchanged. The zero with a huge exponent must give zero and not an overflow.
    for (const char* text : {"0.001", "123456789012345e-22", "1e22", "1e23", "9007199254740993",
                             "0.000000000000000000000000000001", "-0.0", "0e99999999999999999", "4.9e-324"})
        EXPECT_EQ(engine::ParseJson(text).dump(), json::parse(text).dump()) << text;
}

TEST(JsonText, BadTextFailsWithNlohmannsOwnMessage) {
    // The last entry passes its length because a plain literal would end at the zero byte and lose
    // the closing bracket.
    const std::string invalid[] = {
        "",
        " ",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{1: 2}",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "+1",
        "1e999",
        "-1e999",
        "tru",
        "nul",
        "[1] x",
        "\"open",
        "\"tab\there\"",
        R"("\x")",
        R"("\u12")",
        R"("\ud800")",
        R"("\ud800\u0041")",
        R"("\udc00")",
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf5\x80\x80\x80\"",
        "\"\xe2\x82\"",
        "\xef\xbb",
        "[\"a\"\"b\"]",
        "{\"a\":1}{}",
        "nan",
        std::string("[1, 2\0]", 7),
    };
    for (const std::string& text : invalid) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Ours(text), Reference(text));
        // Equal strings alone would also pass if both parsers accepted the text, so the prefix is
        // checked as well.
        EXPECT_TRUE(Ours(text).rfind("error: ", 0) == 0);
        EXPECT_TRUE(engine::TryParseJson(text).is_discarded());
        EXPECT_FALSE(engine::CheckJson(text, "object").valid);
    }
}

TEST(JsonText, ACheckFindsWhatAParseWouldFind) {
    using T = json::value_t;
    // The type T::discarded stands for no such member, or a top value that is not an object. A
    // plain 3 is reported as number_float where a parse gives an unsigned integer, so do not read
    // integer or float from it.
    struct Case {
        std::string text;
        bool isObject;
        T member;
    };
    const Case cases[] = {
        {R"({"object": {"name": "Goal"}})", true, T::object},
        {R"({"object": {}, "object": 3})", true, T::number_float}, // the last one counts
        {R"({"object": 3, "object": {}})", true, T::object},
        {R"({"other": {"object": {}}})", true, T::discarded}, // only the top object's own
        {R"({"object": [], "x": 1e-400})", true, T::array},   // a number too small to keep
        {R"([{"object": {}}])", false, T::discarded},
        {R"("object")", false, T::discarded},
        {"\xef\xbb\xbf {\"object\": null}", true, T::null},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const engine::JsonCheck check = engine::CheckJson(c.text, "object");
        EXPECT_TRUE(check.valid);
        EXPECT_EQ(check.isObject, c.isObject);
        EXPECT_EQ(check.memberType, c.member);
    }
}

TEST(JsonText, NestingDeeperThanTheReaderGoesIsStillRead) {
    // Our files nest a dozen levels; the reader hands deeper text to nlohmann, which does not recurse.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    EXPECT_EQ(engine::ParseJson(deep).dump(), json::parse(deep).dump());
    // The stray comma lies inside all 5000 brackets, and nlohmann's message gives the position, so
    // that has to survive the hand-over too.
    const std::string broken = std::string(5000, '[') + "1,]";
    EXPECT_EQ(Ours(broken), Reference(broken));
}

TEST(JsonText, DamagedCopiesOfAShippedFileReadAsNlohmannReadsThem) {
    // Seeded damage (a byte changed, dropped or doubled, the text cut short) to a real file: whatever
    // nlohmann makes of each copy, value or error, the reader makes too, and the check agrees.
    std::ifstream in(std::filesystem::path(VANTORO_ASSET_DIR) / "scenes/index.json", std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string original = whole.str();
    // A file that did not open leaves an empty string, and every round would then compare empty
    // text with itself.
    ASSERT_FALSE(original.empty());
    // JSON punctuation, digits and letters of its literals make near-valid text, and the bytes
    // above 0x7f break the UTF-8.
    const std::string bytes = "{}[]\",:0123456789.eE+-tfnul \\\n\x80\xc3\xbf\xed\xf4";
    std::mt19937 random(27);
    for (int i = 0; i < 3000; ++i) {
        std::string text = original;
        // One to three edits build on each other. A cut at 0 empties the text, and the loop must
        // then stop because the next line takes a remainder by its size.
        for (int edits = 1 + static_cast<int>(random() % 3); edits > 0 && !text.empty(); --edits) {
            const size_t at = random() % text.size();
            const char b = bytes[random() % bytes.size()];
            switch (random() % 4) {
            case 0:
                text[at] = b;
                break;
            case 1:
                text.erase(at, 1);
                break;
            case 2:
                text.insert(at, 1, b);
                break;
            default:
                text.resize(at);
                break;
            }
        }
        SCOPED_TRACE(text);
        const std::string reference = Reference(text);
        ASSERT_EQ(Ours(text), reference);
        // The check returns no message, so it only has to call the text valid exactly when the
        // reference is not an error.
        ASSERT_EQ(engine::CheckJson(text, "scenes").valid, reference.rfind("error: ", 0) != 0);
    }
}

TEST(JsonText, EveryShippedFileReadsAsNlohmannReadsIt) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VANTORO_ASSET_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Binary mode keeps the bytes as they are on disk, where text mode on Windows would change
        // line ends.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        SCOPED_TRACE(entry.path().string());
        ExpectSame(engine::ParseJson(text.str()), json::parse(text.str()), "");
        ++files;
    }
    // Without the count, a folder holding no JSON files would pass with nothing compared.
    EXPECT_GT(files, 100) << "the assets folder was not found";
}

} // namespace
