/*
 * Shared helpers for the serialization tests: they load recorded payloads, assemble streams by
 * hand and compare decoded graphs. Payload and PayloadNames both work from the interop folder, so
 * a name listed by one can be passed to the other. StreamBuilder appends raw fields and checks
 * nothing, which lets a test write damaged streams as easily as correct ones. SameGraph compares
 * structure and sharing instead of object positions, so a graph matches its decoded copy even if
 * the two store their objects in a different order.
 */
#pragma once

#include "game/foundation/nrbf/Graph.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace NrbfTest {

using Bytes = std::vector<std::uint8_t>;

/// prefix followed by the number (built by appending: g++ 12 misreads "text" + std::string at -O3).
inline std::string Numbered(const char* prefix, std::size_t number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

inline std::filesystem::path InteropDir() {
    // The macro isn't defined in this header, so it has to be set before the header is compiled.
    return std::filesystem::path(VANTORO_INTEROP_DIR);
}

/// A payload the runtime wrote, from the interop folder.
inline Bytes Payload(const std::string& name) {
    // Binary mode keeps the bytes free of newline translation. A file that can't be opened gives
    // an empty vector and no error, so a mistyped name shows up as a failed comparison or as data
    // that ends at byte 0.
    std::ifstream file(InteropDir() / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> PayloadNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(InteropDir()))
        if (entry.path().extension() == ".bin") names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, and sorting makes the list the same on each
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

/// Hand-made streams for error cases.
struct StreamBuilder {
    Bytes bytes;
    StreamBuilder& U8(std::uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    // Lowest byte first, as the format stores integers: 305 becomes 31 01 00 00 in hex.
    StreamBuilder& I32(std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return *this;
    }
    StreamBuilder& Str(const std::string& text) {
        // One length byte is right up to 127. From 128 on the format uses a second one, which the
        // caller has to write by hand.
        bytes.push_back(static_cast<std::uint8_t>(text.size())); // short strings only
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // 17 bytes in all: the record type and four integers, of which only the root id varies.
    StreamBuilder& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    StreamBuilder& End() { return U8(11); }
};

/// Whether two graphs hold the same objects reachable from their roots, with the same sharing.
/// Walks with a work list so that deep graphs need no deep stack.
inline bool SameGraph(const CommonUI::Nrbf::Graph& a, const CommonUI::Nrbf::Graph& b) {
    using namespace CommonUI::Nrbf;
    // The partner of each object, by index and in both directions, with -1 for not met yet. If a
    // uses one string twice where b has two equal strings, the second visit finds the first
    // already paired with another object and the graphs differ.
    std::vector<std::int64_t> pairOf(a.Size(), -1);
    std::vector<std::int64_t> pairOfB(b.Size(), -1);
    std::vector<std::pair<Value, Value>> work = {{a.root, b.root}};
    while (!work.empty()) {
        auto [va, vb] = work.back();
        work.pop_back();
        if (va.IsNull() != vb.IsNull()) return false;
        // Primitives have no identity, so equal values are enough and no pairing is recorded.
        if (va.AsPrimitive() || vb.AsPrimitive()) {
            if (!va.AsPrimitive() || !vb.AsPrimitive() || !(*va.AsPrimitive() == *vb.AsPrimitive()))
                return false;
            continue;
        }
        if (va.IsNull()) continue;
        const auto ra = *va.AsObject();
        const auto rb = *vb.AsObject();
        if (pairOf[ra.index] != -1 || pairOfB[rb.index] != -1) {
            if (pairOf[ra.index] != rb.index || pairOfB[rb.index] != ra.index) return false;
            continue;
        }
        // The pair is recorded before the contents are queued. In a cycle the next visit then
        // stops at the check above instead of looping forever.
        pairOf[ra.index] = rb.index;
        pairOfB[rb.index] = ra.index;
        const auto& oa = a.At(ra);
        const auto& ob = b.At(rb);
        // Once both hold the same kind of object, the std::get calls below can't throw.
        if (oa.index() != ob.index()) return false;
        if (const auto* sa = std::get_if<StringObject>(&oa)) {
            if (sa->text != std::get<StringObject>(ob).text) return false;
        } else if (const auto* ca = std::get_if<ClassObject>(&oa)) {
            const auto& cb = std::get<ClassObject>(ob);
            // Class descriptions are compared by content, since two graphs don't share their
            // pointers. The equal value counts keep the loop's index valid for both sides.
            if (!(*ca->info == *cb.info) || ca->values.size() != cb.values.size()) return false;
            for (std::size_t i = 0; i < ca->values.size(); ++i)
                work.emplace_back(ca->values[i], cb.values[i]);
        } else {
            const auto& xa = std::get<ArrayObject>(oa);
            const auto& xb = std::get<ArrayObject>(ob);
            if (xa.shape != xb.shape || !(xa.elementType == xb.elementType) || xa.lengths != xb.lengths ||
                xa.lowerBounds != xb.lowerBounds || xa.elements.size() != xb.elements.size())
                return false;
            for (std::size_t i = 0; i < xa.elements.size(); ++i)
                work.emplace_back(xa.elements[i], xb.elements[i]);
        }
    }
    return true;
}

} // namespace NrbfTest
