#pragma once

#include "game/foundation/nrbf/HashSize.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CommonUI::Nrbf {

/// A string-keyed table that keeps what the runtime's generic dictionary writes to a file: its
/// entries in insertion order (the dictionary only ever gains and replaces entries here), its
/// version (one per addition or change) and its bucket count.
template <class V> class SaveTable {
public:
    struct Entry {
        std::string key;
        V value;
        bool operator==(const Entry&) const = default;
    };

    SaveTable() = default;

    /// The map's entries added in its iteration order (ascending keys for a std::map).
    template <class Map> static SaveTable FromMap(const Map& map) {
        SaveTable table;
        for (const auto& [key, value] : map)
            table.Set(key, value);
        return table;
    }

    /// A table as the runtime rebuilds a stored dictionary: its recorded bucket count, its pairs
    /// added in order (growing the buckets when full), then its recorded version. The keys must be
    /// distinct; the caller checks that.
    static SaveTable Restore(std::int32_t hashSize, std::int32_t version, std::vector<Entry> entries) {
        SaveTable table;
        table._hashSize = hashSize;
        for (std::size_t count = 0; count < entries.size(); ++count) {
            if (table._hashSize == 0)
                table._hashSize = Nrbf::HashSize::Prime(0);
            else if (static_cast<std::int64_t>(count) == table._hashSize)
                table._hashSize = Nrbf::HashSize::Expanded(table._hashSize);
        }
        table._entries = std::move(entries);
        table._version = version;
        return table;
    }

    const V* Find(std::string_view key) const {
        for (const Entry& entry : _entries)
            if (entry.key == key) return &entry.value;
        return nullptr;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    /// Replaces the value under key, or appends the key.
    void Set(std::string key, V value) {
        _version = static_cast<std::int32_t>(static_cast<std::uint32_t>(_version) + 1);
        for (Entry& entry : _entries) {
            if (entry.key == key) {
                entry.value = std::move(value);
                return;
            }
        }
        const auto count = static_cast<std::int32_t>(_entries.size());
        if (_hashSize == 0)
            _hashSize = Nrbf::HashSize::Prime(0);
        else if (count == _hashSize)
            _hashSize = Nrbf::HashSize::Expanded(count);
        _entries.push_back(Entry{std::move(key), std::move(value)});
    }

    const std::vector<Entry>& Entries() const { return _entries; }
    std::size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    std::int32_t Version() const { return _version; }
    /// 0 while no entry was ever added: such a dictionary is stored without its pairs.
    std::int32_t HashSize() const { return _hashSize; }

    bool operator==(const SaveTable&) const = default;

private:
    std::vector<Entry> _entries;
    std::int32_t _version = 0;
    std::int32_t _hashSize = 0;
};

using IntTable = SaveTable<std::int32_t>;
/// A stored string value may be null.
using StringTable = SaveTable<std::optional<std::string>>;

} // namespace CommonUI::Nrbf
