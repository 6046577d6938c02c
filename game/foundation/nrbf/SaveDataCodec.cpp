/*
 * Converts the game's integer and string tables to and from the stream form of .NET generic
 * dictionaries, either as two members of a save record or as a lone root object. Writing adds one
 * comparer object to a Graph, then each table's pairs, their array and the dictionary, and passes
 * the result to Encode. Reading decodes the bytes, checks the root's class name, and has
 * ReadDictionary validate members, pairs and key uniqueness before SaveTable::Restore rebuilds the
 * table. The class layouts are function-local statics, built on first use and shared by later
 * calls.
 */
#include "game/foundation/nrbf/SaveDataCodec.h"

#include "game/foundation/nrbf/Libraries.h"
#include "game/foundation/nrbf/Reader.h"
#include "game/foundation/nrbf/Writer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>

namespace CommonUI::Nrbf {

namespace {

// Brackets a type name with the core library: System.Int32 becomes "[System.Int32, " followed by
// kCoreLibrary and "]".
std::string Qualified(std::string_view type) {
    std::string name = "[";
    name.append(type).append(", ").append(kCoreLibrary).append("]");
    return name;
}

// Nests two qualified arguments in outer brackets, giving the shape generic[[System.String,
// ...],[valueType, ...]]. DecodeRootDictionary compares this text literally, so spacing and order
// matter.
std::string StringKeyed(std::string_view generic, std::string_view valueType) {
    return std::string(generic) + "[" + Qualified("System.String") + "," + Qualified(valueType) + "]";
}

// Class layouts of one dictionary instantiation, built once.
struct DictionaryLayout {
    std::string typeName;
    std::shared_ptr<const ClassInfo> empty; // never held an entry: no KeyValuePairs member
    // The members of empty plus KeyValuePairs as the fourth.
    std::shared_ptr<const ClassInfo> full;
    std::shared_ptr<const ClassInfo> pair;
    // Element type of the pairs array; the member type is the same name with "[]".
    TypeInfo pairType;
};

const std::string& ComparerName() {
    static const std::string name =
        "System.Collections.Generic.GenericEqualityComparer`1[" + Qualified("System.String") + "]";
    return name;
}

DictionaryLayout MakeLayout(std::string_view valueType, TypeInfo valueInfo) {
    DictionaryLayout layout;
    layout.typeName = StringKeyed("System.Collections.Generic.Dictionary`2", valueType);
    const std::string pairName = StringKeyed("System.Collections.Generic.KeyValuePair`2", valueType);
    layout.pairType = TypeInfo::SystemClass(pairName);
    std::vector<MemberInfo> members = {
        {"Version", TypeInfo::Of(PrimitiveType::Int32)},
        {"Comparer", TypeInfo::SystemClass(ComparerName())},
        {"HashSize", TypeInfo::Of(PrimitiveType::Int32)},
    };
    // members is copied here and extended afterwards, so the two layouts share their first three
    // members and their order.
    layout.empty = std::make_shared<const ClassInfo>(ClassInfo{layout.typeName, {}, members, true});
    members.push_back({"KeyValuePairs", TypeInfo::SystemClass(pairName + "[]")});
    layout.full = std::make_shared<const ClassInfo>(ClassInfo{layout.typeName, {}, members, true});
    layout.pair = std::make_shared<const ClassInfo>(
        ClassInfo{pairName, {}, {{"key", TypeInfo::String()}, {"value", std::move(valueInfo)}}, true});
    return layout;
}

// Each instantiation keeps its own static, so the returned reference stays valid and repeated
// calls give the same ClassInfo pointers. Any V other than std::int32_t gets the string layout.
template <class V> const DictionaryLayout& LayoutFor() {
    if constexpr (std::is_same_v<V, std::int32_t>) {
        static const DictionaryLayout layout = MakeLayout("System.Int32", TypeInfo::Of(PrimitiveType::Int32));
        return layout;
    } else {
        static const DictionaryLayout layout = MakeLayout("System.String", TypeInfo::String());
        return layout;
    }
}

Value AddComparer(Graph& graph) {
    static const auto info = std::make_shared<const ClassInfo>(ClassInfo{ComparerName(), {}, {}, true});
    return graph.AddClass(ClassObject{info, {}, false});
}

// Takes the graph only to match the string overload, which lets AddDictionary call either one; an
// integer is stored directly and adds no object.
Value PairValue(Graph&, std::int32_t value) {
    return Primitive(value);
}
Value PairValue(Graph& graph, const std::optional<std::string>& value) {
    return value ? graph.AddString(*value) : Value();
}

// The values must follow the layout's order: Version, Comparer, HashSize, then KeyValuePairs if
// present. The comparer comes from the caller so that several dictionaries in one graph can refer
// to the same object.
template <class V> Value AddDictionary(Graph& graph, const SaveTable<V>& table, Value comparer) {
    const DictionaryLayout& layout = LayoutFor<V>();
    // Decided by the bucket count and not by Size(): a table restored with HashSize 7 and no
    // entries is written with the full layout and an empty array, so its shape survives a round
    // trip.
    const bool holdsPairs = table.HashSize() != 0;
    ClassObject dictionary{holdsPairs ? layout.full : layout.empty, {}, false};
    dictionary.values = {Primitive(table.Version()), comparer, Primitive(table.HashSize())};
    if (holdsPairs) {
        std::vector<Value> pairs;
        pairs.reserve(table.Size());
        for (const auto& entry : table.Entries()) {
            Value key = graph.AddString(entry.key);
            Value value = PairValue(graph, entry.value);
            // Pairs are flagged as value types, unlike the dictionary and the comparer, which are
            // ordinary referenced objects.
            pairs.push_back(graph.AddClass(ClassObject{layout.pair, {key, value}, true}));
        }
        dictionary.values.push_back(graph.AddArray(ArrayObject::Single(layout.pairType, std::move(pairs))));
    }
    return graph.AddClass(std::move(dictionary));
}

// The member order here must match the {ints, strings} list in EncodeSaveData, because values are
// paired with members by position.
const std::shared_ptr<const ClassInfo>& SaveDataInfo() {
    static const auto info = std::make_shared<const ClassInfo>(
        ClassInfo{std::string(kSaveDataClass),
                  std::string(kGameLibrary),
                  {{"Ints", TypeInfo::SystemClass(LayoutFor<std::int32_t>().typeName)},
                   {"Strings", TypeInfo::SystemClass(LayoutFor<std::optional<std::string>>().typeName)}},
                  true});
    return info;
}

Error Malformed(std::string message) {
    return Error{ErrorCode::Malformed, 0, std::move(message)};
}

// Gives nullopt alike for a missing member, one that isn't a primitive and one that isn't an
// Int32; the caller reports them with one message.
std::optional<std::int32_t> Int32Member(const ClassObject& object, std::string_view name) {
    const Value* value = object.Member(name);
    const Primitive* primitive = value ? value->AsPrimitive() : nullptr;
    return primitive ? primitive->AsInt32() : std::nullopt;
}

std::optional<std::int32_t> PairInt(const Graph&, const Value& value) {
    const Primitive* primitive = value.AsPrimitive();
    return primitive ? primitive->AsInt32() : std::nullopt;
}
// The outer optional says whether the value had an acceptable type, the inner one whether it was
// null. Null gives an engaged outer with an empty inner, the text "a" gives both engaged, and an
// object of another class gives nullopt.
std::optional<std::optional<std::string>> PairString(const Graph& graph, const Value& value) {
    if (value.IsNull()) return std::optional<std::string>();
    if (const std::string* text = graph.String(value)) return std::optional<std::string>(*text);
    return std::nullopt;
}

// Reads a dictionary by member names, as the runtime rebuilds one (the comparer's type is not looked at).
template <class V>
Result<SaveTable<V>> ReadDictionary(const Graph& graph, const Value* value, std::string_view what) {
    const ClassObject* dictionary = value ? graph.Class(*value) : nullptr;
    if (!dictionary) return Malformed(std::string(what) + " is not a dictionary");
    const auto version = Int32Member(*dictionary, "Version");
    const auto hashSize = Int32Member(*dictionary, "HashSize");
    if (!version || !hashSize) return Malformed(std::string(what) + " has no Int32 Version and HashSize");
    // Zero is a valid count and means no pairs; a negative one is stopped here because Restore
    // takes the number over as it stands.
    if (*hashSize < 0) return Malformed(std::string(what) + " has a negative HashSize");
    std::vector<typename SaveTable<V>::Entry> entries;
    // A dictionary stored without buckets has no pairs to read, whatever else the record holds.
    if (*hashSize > 0) {
        const Value* pairsValue = dictionary->Member("KeyValuePairs");
        const ArrayObject* pairs = pairsValue ? graph.Array(*pairsValue) : nullptr;
        if (!pairs || pairs->lengths.size() != 1)
            return Malformed(std::string(what) + " has no KeyValuePairs array");
        entries.reserve(pairs->elements.size());
        for (const Value& element : pairs->elements) {
            const ClassObject* pair = graph.Class(element);
            const Value* key = pair ? pair->Member("key") : nullptr;
            const Value* item = pair ? pair->Member("value") : nullptr;
            const std::string* keyText = key ? graph.String(*key) : nullptr;
            if (!keyText || !item)
                return Malformed(std::string(what) + " holds a pair without a string key and a value");
            // For strings V is itself optional, so testing stored asks about the type only and
            // lets a null string through.
            std::optional<V> stored;
            if constexpr (std::is_same_v<V, std::int32_t>)
                stored = PairInt(graph, *item);
            else
                stored = PairString(graph, *item);
            if (!stored)
                return Malformed(std::string(what) + " holds a value of the wrong type under key \"" +
                                 *keyText + "\"");
            entries.push_back({*keyText, std::move(*stored)});
        }
        // Sorted by hash first, so that most comparisons need not look at the text.
        struct Key {
            std::size_t hash;
            const std::string* text;
        };
        // Holds pointers into entries, so it is filled after the last push_back, which could have
        // moved the strings, and is done with before entries is moved into Restore.
        std::vector<Key> keys;
        keys.reserve(entries.size());
        for (const auto& entry : entries)
            keys.push_back({std::hash<std::string>{}(entry.key), &entry.key});
        // The text must break ties between equal hashes. With colliding keys a, b, a, sorting by
        // hash alone could leave b between the two equal keys, and the adjacent search would miss
        // them.
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            return a.hash != b.hash ? a.hash < b.hash : *a.text < *b.text;
        });
        const auto duplicate = std::adjacent_find(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            return a.hash == b.hash && *a.text == *b.text;
        });
        if (duplicate != keys.end())
            return Malformed(std::string(what) + " holds the key \"" + *duplicate->text + "\" twice");
    }
    // The uniqueness check above is what Restore requires. A HashSize smaller than the pair count
    // is accepted: with 3 buckets and four pairs, Restore expands the count when it reaches the
    // fourth.
    return SaveTable<V>::Restore(*hashSize, *version, std::move(entries));
}

template <class V> Result<SaveTable<V>> DecodeRootDictionary(std::span<const std::uint8_t> bytes) {
    auto graph = Decode(bytes);
    if (!graph) return graph.GetError();
    const ClassObject* root = graph->Class(graph->root);
    // The name includes the type arguments, so a string dictionary offered to the integer decoder
    // is a WrongType error, before any pair is looked at.
    if (!root || root->info->name != LayoutFor<V>().typeName)
        return Error{ErrorCode::WrongType, 0, "the root is not a " + LayoutFor<V>().typeName};
    return ReadDictionary<V>(*graph, &graph->root, "the dictionary");
}

// The comparer has to be added first, since the dictionary's values hold the Value that refers to
// it.
template <class V> Result<std::vector<std::uint8_t>> EncodeRootDictionary(const SaveTable<V>& table) {
    Graph graph;
    const Value comparer = AddComparer(graph);
    graph.root = AddDictionary(graph, table, comparer);
    return Encode(graph);
}

} // namespace

Result<std::vector<std::uint8_t>> EncodeSaveData(const SaveTables& tables) {
    return EncodeSaveData(tables.ints, tables.strings);
}

Result<std::vector<std::uint8_t>> EncodeSaveData(const IntTable& intTable, const StringTable& stringTable) {
    Graph graph;
    // Both dictionaries use the runtime's one default string comparer, so the second refers to the first's.
    const Value comparer = AddComparer(graph);
    const Value ints = AddDictionary(graph, intTable, comparer);
    const Value strings = AddDictionary(graph, stringTable, comparer);
    graph.root = graph.AddClass(ClassObject{SaveDataInfo(), {ints, strings}, false});
    return Encode(graph);
}

Result<std::vector<std::uint8_t>>
EncodeSaveData(const std::map<std::string, std::int32_t>& ints,
               const std::map<std::string, std::optional<std::string>>& strings) {
    // The temporary SaveTables selects the first overload and lives until that call has produced
    // its bytes.
    return EncodeSaveData(SaveTables{IntTable::FromMap(ints), StringTable::FromMap(strings)});
}

Result<SaveTables> DecodeSaveData(std::span<const std::uint8_t> bytes) {
    auto graph = Decode(bytes);
    if (!graph) return graph.GetError();
    const ClassObject* root = graph->Class(graph->root);
    if (!root || root->info->name != kSaveDataClass)
        return Error{ErrorCode::WrongType, 0, "the root is not a " + std::string(kSaveDataClass)};
    // Ints is read first, so its error is the one reported when both members are damaged. An
    // absent member arrives as a null pointer, which ReadDictionary turns into Malformed.
    auto ints = ReadDictionary<std::int32_t>(*graph, root->Member("Ints"), "member Ints");
    if (!ints) return ints.GetError();
    auto strings =
        ReadDictionary<std::optional<std::string>>(*graph, root->Member("Strings"), "member Strings");
    if (!strings) return strings.GetError();
    return SaveTables{std::move(*ints), std::move(*strings)};
}

Result<std::vector<std::uint8_t>> EncodeDictionary(const IntTable& table) {
    return EncodeRootDictionary(table);
}
Result<std::vector<std::uint8_t>> EncodeDictionary(const StringTable& table) {
    return EncodeRootDictionary(table);
}
// The value type is spelled out because it can't be deduced from the bytes; the encoders above get
// it from their table argument.
Result<IntTable> DecodeIntDictionary(std::span<const std::uint8_t> bytes) {
    return DecodeRootDictionary<std::int32_t>(bytes);
}
Result<StringTable> DecodeStringDictionary(std::span<const std::uint8_t> bytes) {
    return DecodeRootDictionary<std::optional<std::string>>(bytes);
}

} // namespace CommonUI::Nrbf
