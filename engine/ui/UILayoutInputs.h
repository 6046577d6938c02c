#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

/// Everything a canvas' layout pass (or the draw list) reads, word by word. A canvas keeps the words of
/// its last pass and skips the next one when the words come out the same: the pass would only write what
/// is there.
/// Floats are compared by their bits (a change of sign of zero costs one pass, nothing worse); texts by
/// length and a 64-bit hash.
class UILayoutInputs {
public:
    void Clear() { _words.clear(); }
    void AddWord(uint32_t w) { _words.push_back(w); }
    void AddFloat(float v) {
        uint32_t w;
        std::memcpy(&w, &v, sizeof w);
        _words.push_back(w);
    }
    void AddVector(Vector2 v) {
        AddFloat(v.x);
        AddFloat(v.y);
    }
    void AddColor(Color c) {
        AddFloat(c.r);
        AddFloat(c.g);
        AddFloat(c.b);
        AddFloat(c.a);
    }
    void AddWide(uint64_t v) {
        _words.push_back(static_cast<uint32_t>(v));
        _words.push_back(static_cast<uint32_t>(v >> 32));
    }
    void AddPointer(const void* p) { AddWide(reinterpret_cast<uintptr_t>(p)); }
    void AddText(std::string_view s) {
        AddWord(static_cast<uint32_t>(s.size()));
        AddWide(Hash(s));
    }
    static uint64_t Hash(std::string_view s) { return std::hash<std::string_view>{}(s); }
    size_t size() const { return _words.size(); }
    bool operator==(const UILayoutInputs& o) const { return _words == o._words; }
    void Swap(UILayoutInputs& o) { _words.swap(o._words); }

private:
    std::vector<uint32_t> _words;
};

} // namespace engine
