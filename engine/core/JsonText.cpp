#include "engine/core/JsonText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace engine {

using json = nlohmann::json;

namespace {

// Reads valid JSON straight into the value. Anything it does not accept (bad text, a number out of
// range, nesting deeper than any of our files) returns false and the caller asks nlohmann, whose
// parser has the last word on what is an error and how it is worded.
class Reader {
public:
    Reader(const char* begin, const char* end) : _p(begin), _end(end) {}

    // With `out` null the text is only checked. `member`, when asked for, gets the type of the top
    // object's member of that name (of its last, the one a parse keeps); numbers say number_float.
    bool Document(json* out, json::value_t* topType = nullptr, std::string_view member = {},
                  json::value_t* memberType = nullptr) {
        _member = member;
        _memberType = memberType;
        if (_end - _p >= 3 && static_cast<unsigned char>(_p[0]) == 0xEF &&
            static_cast<unsigned char>(_p[1]) == 0xBB && static_cast<unsigned char>(_p[2]) == 0xBF)
            _p += 3;
        SkipSpace();
        if (topType && _p != _end) *topType = TypeAt(*_p);
        if (!Value(out, 0)) return false;
        SkipSpace();
        return _p == _end;
    }

private:
    // nlohmann's parser is iterative; this one recurses, so it stops well before the stack does.
    static constexpr int MaxDepth = 256;

    const char* _p;
    const char* _end;
    std::string_view _member;
    json::value_t* _memberType = nullptr;

    void SkipSpace() {
        while (_p != _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t'))
            ++_p;
    }

    static json::value_t TypeAt(char c) {
        switch (c) {
        case '{':
            return json::value_t::object;
        case '[':
            return json::value_t::array;
        case '"':
            return json::value_t::string;
        case 't':
        case 'f':
            return json::value_t::boolean;
        case 'n':
            return json::value_t::null;
        default:
            return json::value_t::number_float;
        }
    }

    bool Literal(const char* word, std::size_t n) {
        if (static_cast<std::size_t>(_end - _p) < n || std::string_view(_p, n) != std::string_view(word, n))
            return false;
        _p += n;
        return true;
    }

    bool Value(json* out, int depth) {
        if (_p == _end) return false;
        switch (*_p) {
        case '{':
            return Object(out, depth + 1);
        case '[':
            return Array(out, depth + 1);
        case '"':
            if (!out) return String(nullptr);
            *out = json::string_t();
            return String(out->get_ptr<json::string_t*>());
        case 't':
            if (!Literal("true", 4)) return false;
            if (out) *out = true;
            return true;
        case 'f':
            if (!Literal("false", 5)) return false;
            if (out) *out = false;
            return true;
        case 'n':
            if (!Literal("null", 4)) return false;
            if (out) *out = nullptr;
            return true;
        default:
            return Number(out);
        }
    }

    bool Object(json* out, int depth) {
        if (depth > MaxDepth) return false;
        ++_p;
        json::object_t* object = nullptr;
        if (out) {
            *out = json::object();
            object = out->get_ptr<json::object_t*>();
        }
        SkipSpace();
        if (_p != _end && *_p == '}') {
            ++_p;
            return true;
        }
        for (;;) {
            if (_p == _end || *_p != '"') return false;
            std::string key;
            if (!String(&key)) return false;
            SkipSpace();
            if (_p == _end || *_p != ':') return false;
            ++_p;
            SkipSpace();
            if (depth == 1 && _memberType && _p != _end && key == _member) *_memberType = TypeAt(*_p);
            // A key given twice keeps its last value, as nlohmann's parser does.
            json* slot = object ? &object->try_emplace(std::move(key)).first->second : nullptr;
            if (!Value(slot, depth)) return false;
            SkipSpace();
            if (_p == _end) return false;
            if (*_p == ',') {
                ++_p;
                SkipSpace();
                continue;
            }
            if (*_p != '}') return false;
            ++_p;
            return true;
        }
    }

    bool Array(json* out, int depth) {
        if (depth > MaxDepth) return false;
        ++_p;
        json::array_t* array = nullptr;
        if (out) {
            *out = json::array();
            array = out->get_ptr<json::array_t*>();
        }
        SkipSpace();
        if (_p != _end && *_p == ']') {
            ++_p;
            return true;
        }
        // Most lists in our files are vectors and colours: room for four saves two regrowths each.
        if (array) array->reserve(4);
        for (;;) {
            if (array) array->emplace_back();
            if (!Value(array ? &array->back() : nullptr, depth)) return false;
            SkipSpace();
            if (_p == _end) return false;
            if (*_p == ',') {
                ++_p;
                SkipSpace();
                continue;
            }
            if (*_p != ']') return false;
            ++_p;
            return true;
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // The digits as a whole number and a power of ten, while both are small enough for the exact
    // product below; `digits` counts them from the first that is not 0.
    struct Decimal {
        std::uint64_t mantissa = 0;
        int digits = 0;
        int exponent = 0;
        void Add(char c, bool fraction) {
            if (digits == 0 && c == '0') {
                if (fraction) --exponent;
                return;
            }
            if (++digits <= 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            if (fraction) --exponent;
        }
    };

    bool Number(json* out) {
        const char* start = _p;
        bool integer = true;
        Decimal decimal;
        if (_p != _end && *_p == '-') ++_p;
        if (_p == _end) return false;
        if (*_p == '0') {
            ++_p;
        } else if (Digit(*_p)) {
            while (_p != _end && Digit(*_p))
                decimal.Add(*_p++, false);
        } else {
            return false;
        }
        if (_p != _end && *_p == '.') {
            integer = false;
            ++_p;
            if (_p == _end || !Digit(*_p)) return false;
            while (_p != _end && Digit(*_p))
                decimal.Add(*_p++, true);
        }
        int exponent = 0;
        if (_p != _end && (*_p == 'e' || *_p == 'E')) {
            integer = false;
            ++_p;
            bool negative = false;
            if (_p != _end && (*_p == '+' || *_p == '-')) negative = *_p++ == '-';
            if (_p == _end || !Digit(*_p)) return false;
            while (_p != _end && Digit(*_p)) {
                if (exponent < 10000) exponent = exponent * 10 + (*_p - '0');
                ++_p;
            }
            if (negative) exponent = -exponent;
        }
        // As nlohmann: whole numbers are signed when negative, unsigned otherwise, and a double
        // when they do not fit either.
        if (integer) {
            if (*start == '-') {
                std::int64_t v = 0;
                const auto r = std::from_chars(start, _p, v);
                if (r.ec == std::errc() && r.ptr == _p) {
                    if (out) *out = static_cast<json::number_integer_t>(v);
                    return true;
                }
            } else {
                std::uint64_t v = 0;
                const auto r = std::from_chars(start, _p, v);
                if (r.ec == std::errc() && r.ptr == _p) {
                    if (out) *out = static_cast<json::number_unsigned_t>(v);
                    return true;
                }
            }
        }
        // Up to 15 digits times a power of ten up to 22: both are exact doubles, so one multiply or
        // divide rounds once, correctly, to the very double strtod gives.
        static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const int power = decimal.exponent + exponent;
        if (decimal.digits <= 15 && power >= -22 && power <= 22) {
            double d = static_cast<double>(decimal.mantissa);
            d = power < 0 ? d / Powers[-power] : d * Powers[power];
            if (out) *out = static_cast<json::number_float_t>(*start == '-' ? -d : d);
            return true;
        }
        // strtod, as nlohmann reads numbers: on a terminated copy, its '.' written as the locale's
        // decimal point. Too large is an error nlohmann words; too small to keep reads as it does.
        char small[64];
        std::string large;
        const std::size_t n = static_cast<std::size_t>(_p - start);
        char* copy = small;
        if (n < sizeof small) {
            std::char_traits<char>::copy(small, start, n);
            small[n] = '\0';
        } else {
            large.assign(start, n);
            copy = large.data();
        }
        if (const char point = *std::localeconv()->decimal_point; point != '.')
            for (char* c = copy; *c; ++c)
                if (*c == '.') *c = point;
        char* stop = nullptr;
        const double d = std::strtod(copy, &stop);
        if (stop != copy + n || !std::isfinite(d)) return false;
        if (out) *out = static_cast<json::number_float_t>(d);
        return true;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    int CodeUnit() {
        if (_end - _p < 4) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(_p[i]);
            if (h < 0) return -1;
            v = v * 16 + h;
        }
        _p += 4;
        return v;
    }

    static void AppendUtf8(std::string& s, int cp) {
        if (cp < 0x80) {
            s.push_back(static_cast<char>(cp));
        } else if (cp <= 0x7FF) {
            s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp <= 0xFFFF) {
            s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            s.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            s.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    bool Continuation(int count, unsigned lo, unsigned hi) {
        // The first continuation byte is in [lo, hi], the rest in [0x80, 0xBF].
        if (_end - _p < count) return false;
        for (int i = 0; i < count; ++i) {
            const auto c = static_cast<unsigned char>(_p[i]);
            if (i == 0 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) return false;
        }
        _p += count;
        return true;
    }

    // One UTF-8 sequence after its lead byte, by the table nlohmann checks strings against.
    bool Utf8Tail(unsigned char lead) {
        if (lead >= 0xC2 && lead <= 0xDF) return Continuation(1, 0x80, 0xBF);
        if (lead == 0xE0) return Continuation(2, 0xA0, 0xBF);
        if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
            return Continuation(2, 0x80, 0xBF);
        if (lead == 0xED) return Continuation(2, 0x80, 0x9F);
        if (lead == 0xF0) return Continuation(3, 0x90, 0xBF);
        if (lead >= 0xF1 && lead <= 0xF3) return Continuation(3, 0x80, 0xBF);
        if (lead == 0xF4) return Continuation(3, 0x80, 0x8F);
        return false;
    }

    // With `out` null the string is only checked.
    bool String(std::string* out) {
        ++_p; // the opening quote
        for (;;) {
            const char* run = _p;
            while (_p != _end) {
                const auto c = static_cast<unsigned char>(*_p);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++_p;
            }
            if (out) out->append(run, _p);
            if (_p == _end) return false;
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '"') {
                ++_p;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                const char* lead = _p++;
                if (!Utf8Tail(c)) return false;
                if (out) out->append(lead, _p);
                continue;
            }
            ++_p; // the backslash
            if (_p == _end) return false;
            const char e = *_p++;
            char plain = 0;
            switch (e) {
            case '"':
                plain = '"';
                break;
            case '\\':
                plain = '\\';
                break;
            case '/':
                plain = '/';
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u': {
                int cp = CodeUnit();
                if (cp < 0) return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return false;
                    _p += 2;
                    const int low = CodeUnit();
                    if (low < 0xDC00 || low > 0xDFFF) return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return false;
                }
                if (out) AppendUtf8(*out, cp);
                continue;
            }
            default:
                return false;
            }
            if (out) out->push_back(plain);
        }
    }
};

bool ReadFast(std::string_view text, json& out) {
    Reader reader(text.data(), text.data() + text.size());
    return reader.Document(&out);
}

} // namespace

json ParseJson(std::string_view text) {
    json out;
    if (ReadFast(text, out)) return out;
    return json::parse(text.begin(), text.end());
}

json TryParseJson(std::string_view text) {
    json out;
    if (ReadFast(text, out)) return out;
    return json::parse(text.begin(), text.end(), nullptr, false);
}

JsonCheck CheckJson(std::string_view text, std::string_view member) {
    JsonCheck check;
    json::value_t top = json::value_t::discarded;
    Reader reader(text.data(), text.data() + text.size());
    if (reader.Document(nullptr, &top, member, &check.memberType)) {
        check.valid = true;
        check.isObject = top == json::value_t::object;
        return check;
    }
    check.memberType = json::value_t::discarded;
    // What the reader does not take, nlohmann decides.
    const json j = TryParseJson(text);
    check.valid = !j.is_discarded();
    check.isObject = j.is_object();
    if (check.isObject)
        if (const auto it = j.find(member); it != j.end())
            check.memberType = it->is_number() ? json::value_t::number_float : it->type();
    return check;
}

} // namespace engine
