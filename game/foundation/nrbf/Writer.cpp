/*
 * Turns a graph into bytes with two nested loops. Run takes objects from a queue and writes the
 * start of each one's record, then Drain fills the slots from an explicit stack, so deeply nested
 * value types do not deepen the call stack. Strings and value types met in a slot are written in
 * place, while other classes and arrays become a reference and join the queue. An id is given when
 * an object is first met, so a reference can come before the record it names. A broken graph
 * throws WriteFailure, and Encode returns an error instead of the bytes written so far.
 */
#include "game/foundation/nrbf/Writer.h"

#include "game/foundation/nrbf/RecordKind.h"

#include <bit>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace CommonUI::Nrbf {

namespace {

// Thrown inside the writer only; Encode turns it into an Error.
struct WriteFailure {
    std::string message;
};

[[noreturn]] void Fail(std::string message) {
    throw WriteFailure{std::move(message)};
}

class ByteWriter {
public:
    std::vector<std::uint8_t>& Bytes() { return _bytes; }

    void U8(std::uint8_t value) { _bytes.push_back(value); }
    void Kind(RecordKind kind) { U8(static_cast<std::uint8_t>(kind)); }
    // Low byte first: 0x0102 with size 2 becomes 02 01.
    void Little(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i)
            _bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void I32(std::int32_t value) { Little(static_cast<std::uint32_t>(value), 4); }

    // The prefix counts bytes, not characters, in groups of seven bits, lowest first, with the
    // high bit set while more follow. A length of 300 is written as AC 02.
    void String(std::string_view text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            Fail("a string is longer than the format allows");
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        _bytes.insert(_bytes.end(), text.begin(), text.end());
    }

    // Writes one UTF-16 unit as one to three UTF-8 bytes with no length prefix; 0x20AC becomes E2
    // 82 AC. A lone surrogate has no valid UTF-8 form, hence the failure.
    void Char(char16_t unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF) Fail("a Char holds half of a surrogate pair");
        if (unit < 0x80) {
            U8(static_cast<std::uint8_t>(unit));
        } else if (unit < 0x800) {
            U8(static_cast<std::uint8_t>(0xC0 | (unit >> 6)));
            U8(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
        } else {
            U8(static_cast<std::uint8_t>(0xE0 | (unit >> 12)));
            U8(static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
            U8(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
        }
    }

    void Primitive(const Nrbf::Primitive& value) {
        std::visit(
            [this](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // bool and char16_t must be picked before the final integer branch: make_unsigned
                // does not accept bool, and a char16_t would go out as two raw bytes instead of
                // UTF-8.
                if constexpr (std::is_same_v<T, bool>)
                    U8(v ? 1 : 0);
                else if constexpr (std::is_same_v<T, char16_t>)
                    Char(v);
                else if constexpr (std::is_same_v<T, Decimal>) {
                    if (!IsDecimalText(v.text)) Fail("Decimal text \"" + v.text + "\" is not a number");
                    String(v.text);
                } else if constexpr (std::is_same_v<T, double>)
                    Little(std::bit_cast<std::uint64_t>(v), 8);
                else if constexpr (std::is_same_v<T, float>)
                    Little(std::bit_cast<std::uint32_t>(v), 4);
                else if constexpr (std::is_same_v<T, TimeSpan>)
                    Little(static_cast<std::uint64_t>(v.ticks), 8);
                else if constexpr (std::is_same_v<T, DateTime>)
                    Little(v.raw, 8);
                else
                    Little(static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(v)), sizeof(T));
            },
            value.Raw());
    }

private:
    std::vector<std::uint8_t> _bytes;
};

// The limit is checked after each factor, so the 64-bit product cannot overflow: the count is
// below 2^32 and the next length below 2^31. A zero length gives 0, but lengths 65536, 65536, 0
// still fail, because the second step already reaches 2^32.
std::uint64_t ElementCount(const ArrayObject& array) {
    if (array.lengths.empty()) Fail("an array has no dimensions");
    std::uint64_t count = 1;
    for (const std::int32_t length : array.lengths) {
        if (length < 0) Fail("an array has a negative length");
        count *= static_cast<std::uint64_t>(length);
        if (count > std::numeric_limits<std::uint32_t>::max()) Fail("an array is too large");
    }
    return count;
}

bool HasOffsets(ArrayShape shape) {
    return shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
           shape == ArrayShape::RectangularOffset;
}

class Writer {
public:
    // Keeps a reference to the graph, which must outlive the writer and stay unchanged while it
    // runs.
    explicit Writer(const Graph& graph)
        : _graph(graph), _ids(graph.Size(), 0), _placed(graph.Size(), false) {}

    // Good for one call per writer, since the byte buffer is moved out at the end.
    std::vector<std::uint8_t> Run() {
        const auto root = _graph.root.AsObject();
        // A null or primitive root yields no ObjectRef and fails here too.
        if (!root || root->index >= _graph.Size()) Fail("the root must be an object of the graph");
        _out.Kind(RecordKind::SerializedStreamHeader);
        _out.I32(1);  // root id
        _out.I32(-1); // header id
        _out.I32(1);
        _out.I32(0);
        // This has to be the first NextId call: the counter starts at 1, which matches the root id
        // already written in the header.
        _ids[root->index] = NextId();
        _queue.push_back(root->index);
        while (!_queue.empty()) {
            const std::uint32_t index = _queue.front();
            _queue.pop_front();
            WriteTopLevel(index);
            // Finishes this object, with the value types nested in it, before the next queued
            // record begins.
            Drain();
        }
        _out.Kind(RecordKind::MessageEnd);
        return std::move(_out.Bytes());
    }

private:
    // Progress through the slots of one class object or array whose record has been started.
    struct Frame {
        std::uint32_t object;
        std::uint32_t next;
        std::uint32_t count;
        // Null array elements counted but not yet written; stays 0 for class objects.
        std::uint32_t pendingNulls;
    };
    struct WrittenClass {
        // Points at a layout owned through the graph, not a copy.
        const ClassInfo* info;
        std::int32_t id;
    };

    // Objects and libraries share this counter. The largest value is refused rather than issued,
    // so the increment cannot overflow.
    std::int32_t NextId() {
        if (_nextId == std::numeric_limits<std::int32_t>::max())
            Fail("the graph needs more ids than the format has");
        return _nextId++;
    }

    // On first use this also writes a BinaryLibrary record. Callers must therefore ask for the id
    // before they start their own record, or the library would land in the middle of it.
    std::int32_t LibraryId(const std::string& library) {
        const auto found = _libraries.find(library);
        if (found != _libraries.end()) return found->second;
        const std::int32_t id = NextId();
        _libraries.emplace(library, id);
        _out.Kind(RecordKind::BinaryLibrary);
        _out.I32(id);
        _out.String(library);
        return id;
    }

    // Kept apart from WriteAdditionalInfo because a class record lists the kind bytes of all its
    // members before the extra data of any of them.
    void WriteTypeKinds(const TypeInfo& type) { _out.U8(static_cast<std::uint8_t>(type.kind)); }

    void WriteAdditionalInfo(const TypeInfo& type) {
        switch (type.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            _out.U8(static_cast<std::uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            _out.String(type.className);
            break;
        case BinaryType::Class:
            _out.String(type.className);
            // Only a lookup by now, as StartClass and StartArray have already registered the
            // library.
            _out.I32(LibraryId(type.library));
            break;
        default:
            break;
        }
    }

    const Graph::Object& ObjectAt(std::uint32_t index) const { return _graph.At(ObjectRef{index}); }

    void WriteTopLevel(std::uint32_t index) {
        const std::int32_t id = _ids[index];
        const Graph::Object& object = ObjectAt(index);
        // Only a string that is the root gets here; strings met in slots are written in place and
        // not queued.
        if (const auto* string = std::get_if<StringObject>(&object)) {
            WriteString(id, string->text);
        } else if (const auto* cls = std::get_if<ClassObject>(&object)) {
            // Matters for a value-type root: a slot that points back to it then fails instead of
            // writing it again.
            _placed[index] = true;
            StartClass(index, *cls, id);
        } else {
            StartArray(index, std::get<ArrayObject>(object), id);
        }
    }

    void WriteString(std::int32_t id, const std::string& text) {
        _out.Kind(RecordKind::BinaryObjectString);
        _out.I32(id);
        _out.String(text);
    }

    // The zero byte keeps name and library apart, so "AB" with "C" and "A" with "BC" give
    // different keys.
    static std::string ClassKey(const ClassInfo& info) {
        std::string key = info.name;
        key.push_back('\0');
        key += info.library;
        return key;
    }

    // The id of a record already written with this layout, found by layout object first.
    std::optional<std::int32_t> WrittenMetadata(const ClassInfo& info) {
        // The pointer lookup spares building a key and comparing layouts for objects that share a
        // ClassInfo.
        if (const auto known = _metadataOf.find(&info); known != _metadataOf.end()) return known->second;
        const auto found = _classes.find(ClassKey(info));
        // A class with the same name and library but an unequal layout is not reused, because its
        // values would be read against the wrong members. It gets a full record of its own.
        if (found == _classes.end() || !(*found->second.info == info)) return std::nullopt;
        _metadataOf.emplace(&info, found->second.id);
        return found->second.id;
    }

    // Writes the record up to its values and leaves those to Drain. The id is positive for
    // top-level objects and negative for value types written in place.
    void StartClass(std::uint32_t index, const ClassObject& object, std::int32_t id) {
        if (!object.info) Fail("a class object has no class layout");
        const ClassInfo& info = *object.info;
        // Drain indexes members and values with the same slot number, so the two sizes must agree.
        if (object.values.size() != info.members.size())
            Fail("an object of " + info.name + " has " + std::to_string(object.values.size()) +
                 " values for " + std::to_string(info.members.size()) + " members");
        if (const auto metadata = WrittenMetadata(info)) {
            _out.Kind(RecordKind::ClassWithId);
            _out.I32(id);
            // This id can be negative, when the first object written with the layout was a nested
            // value type.
            _out.I32(*metadata);
        } else {
            const bool system = info.library.empty();
            const std::int32_t libraryId = system ? 0 : LibraryId(info.library);
            // Registers the members' libraries now, while no record is open; WriteAdditionalInfo
            // will need their ids halfway through this one.
            if (info.hasMemberTypes)
                for (const MemberInfo& member : info.members)
                    if (member.type.kind == BinaryType::Class) LibraryId(member.type.library);
            _out.Kind(info.hasMemberTypes
                          ? (system ? RecordKind::SystemClassWithMembersAndTypes
                                    : RecordKind::ClassWithMembersAndTypes)
                          : (system ? RecordKind::SystemClassWithMembers : RecordKind::ClassWithMembers));
            _out.I32(id);
            _out.String(info.name);
            _out.I32(static_cast<std::int32_t>(info.members.size()));
            // The members are walked in separate passes because the record groups its data: all
            // names, then all kinds, then all additional info.
            for (const MemberInfo& member : info.members)
                _out.String(member.name);
            if (info.hasMemberTypes) {
                for (const MemberInfo& member : info.members)
                    WriteTypeKinds(member.type);
                for (const MemberInfo& member : info.members)
                    WriteAdditionalInfo(member.type);
            }
            if (!system) _out.I32(libraryId);
            // Replaces an earlier entry with the same key, so the latest layout is the one found
            // by name. Layout objects already in _metadataOf keep their own ids.
            _classes[ClassKey(info)] = WrittenClass{&info, id};
            _metadataOf[&info] = id;
        }
        // An object without members is complete already and needs no frame.
        if (!object.values.empty())
            _stack.push_back(Frame{index, 0, static_cast<std::uint32_t>(object.values.size()), 0});
    }

    void StartArray(std::uint32_t index, const ArrayObject& array, std::int32_t id) {
        const std::uint64_t count = ElementCount(array);
        // Also guards Drain, which runs up to the declared count and indexes elements with it.
        if (count != array.elements.size())
            Fail("an array declares " + std::to_string(count) + " elements but holds " +
                 std::to_string(array.elements.size()));
        const bool offsets = HasOffsets(array.shape);
        // Offset shapes need one lower bound per dimension; other shapes must have none.
        if (offsets ? array.lowerBounds.size() != array.lengths.size() : !array.lowerBounds.empty())
            Fail("an array's lower bounds do not match its shape");
        // The three short array records have no room for a shape, a rank or bounds, so they serve
        // only plain one-dimensional arrays. Everything else, including an array of classes, takes
        // the general BinaryArray record.
        const bool single = array.shape == ArrayShape::Single && array.lengths.size() == 1;
        const BinaryType kind = array.elementType.kind;
        if (single && kind == BinaryType::Primitive) {
            _out.Kind(RecordKind::ArraySinglePrimitive);
            _out.I32(id);
            _out.I32(array.lengths[0]);
            _out.U8(static_cast<std::uint8_t>(array.elementType.primitive));
        } else if (single && (kind == BinaryType::String || kind == BinaryType::Object)) {
            _out.Kind(kind == BinaryType::String ? RecordKind::ArraySingleString
                                                 : RecordKind::ArraySingleObject);
            _out.I32(id);
            _out.I32(array.lengths[0]);
        } else {
            // As with classes, the library record has to come before the array record opens.
            if (kind == BinaryType::Class) LibraryId(array.elementType.library);
            _out.Kind(RecordKind::BinaryArray);
            _out.I32(id);
            _out.U8(static_cast<std::uint8_t>(array.shape));
            _out.I32(static_cast<std::int32_t>(array.lengths.size()));
            for (const std::int32_t length : array.lengths)
                _out.I32(length);
            for (const std::int32_t bound : array.lowerBounds)
                _out.I32(bound);
            WriteTypeKinds(array.elementType);
            WriteAdditionalInfo(array.elementType);
        }
        // Primitive elements are packed without record headers and cannot nest, so they are
        // written at once instead of through a frame.
        if (kind == BinaryType::Primitive) {
            _whereObject = index;
            for (_whereSlot = 0; _whereSlot < array.elements.size(); ++_whereSlot)
                WritePrimitiveSlot(array.elements[_whereSlot], array.elementType.primitive);
        } else if (count > 0) {
            _stack.push_back(Frame{index, 0, static_cast<std::uint32_t>(count), 0});
        }
    }

    // No type tag is written with such a value; the reader relies on the declared type. A null or
    // a different primitive type would shift everything after it, so both fail.
    void WritePrimitiveSlot(const Value& value, PrimitiveType type) {
        const Primitive* primitive = value.AsPrimitive();
        if (!primitive || primitive->Type() != type)
            Fail(Where() + " must hold a value of type " + std::string(PrimitiveTypeName(type)));
        _out.Primitive(*primitive);
    }

    // Picks the shortest form for a run of nulls: 1 gives ObjectNull, 2 to 255 a one-byte count,
    // and 256 or more a four-byte count. With no nulls pending it writes nothing.
    void FlushNulls(Frame& frame) {
        if (frame.pendingNulls == 1) {
            _out.Kind(RecordKind::ObjectNull);
        } else if (frame.pendingNulls > 1 && frame.pendingNulls < 256) {
            _out.Kind(RecordKind::ObjectNullMultiple256);
            _out.U8(static_cast<std::uint8_t>(frame.pendingNulls));
        } else if (frame.pendingNulls >= 256) {
            _out.Kind(RecordKind::ObjectNullMultiple);
            _out.I32(static_cast<std::int32_t>(frame.pendingNulls));
        }
        frame.pendingNulls = 0;
    }

    // Works on the top frame until the stack is empty. A value type met in a slot pushes a frame
    // and is finished before its owner's next slot, which puts its data inside the owner's.
    void Drain() {
        while (!_stack.empty()) {
            Frame& frame = _stack.back();
            const Graph::Object& object = ObjectAt(frame.object);
            if (const auto* cls = std::get_if<ClassObject>(&object)) {
                if (frame.next == frame.count) {
                    _stack.pop_back();
                    continue;
                }
                // Advance before writing: WriteRecordValue may push a frame and reallocate _stack,
                // which leaves this reference dangling. Do not touch frame after that call.
                const std::uint32_t slot = frame.next++;
                const MemberInfo& member = cls->info->members[slot];
                _whereObject = frame.object;
                _whereSlot = slot;
                // Null when the layout has no declared member types; primitives then go out with a
                // type tag.
                const TypeInfo* type = cls->info->hasMemberTypes ? &member.type : nullptr;
                if (type && type->kind == BinaryType::Primitive) {
                    WritePrimitiveSlot(cls->values[slot], type->primitive);
                } else if (cls->values[slot].IsNull()) {
                    // Nulls are folded only in arrays, so each null member gets its own record.
                    _out.Kind(RecordKind::ObjectNull);
                } else {
                    WriteRecordValue(cls->values[slot], type);
                }
                continue;
            }
            const auto& array = std::get<ArrayObject>(object);
            if (frame.next == frame.count) {
                // Nulls at the end of the array have no later element to flush them.
                FlushNulls(frame);
                _stack.pop_back();
                continue;
            }
            const Value& element = array.elements[frame.next++];
            if (element.IsNull()) {
                ++frame.pendingNulls;
                continue;
            }
            // Pending nulls come before this element in the array, so they must be written first:
            // a, null, null, b becomes a, a run of 2, b.
            FlushNulls(frame);
            _whereObject = frame.object;
            _whereSlot = frame.next - 1;
            WriteRecordValue(element, &array.elementType);
        }
    }

    // A value in a slot that is not declared primitive; may start an object written in place.
    void WriteRecordValue(const Value& value, const TypeInfo* type) {
        if (const Primitive* primitive = value.AsPrimitive()) {
            // An Object slot, or one without a declared type, can take any primitive because the
            // tag written below names it. Slots declared as strings, classes or arrays cannot.
            if (type && type->kind != BinaryType::Object)
                Fail(Where() + " holds a primitive but is not typed Object");
            _out.Kind(RecordKind::MemberPrimitiveTyped);
            _out.U8(static_cast<std::uint8_t>(primitive->Type()));
            _out.Primitive(*primitive);
            return;
        }
        // Drain has handled null and the branch above primitives, so the value holds a reference
        // here.
        const ObjectRef ref = *value.AsObject();
        if (ref.index >= _graph.Size()) Fail(Where() + " points outside the graph");
        const Graph::Object& object = ObjectAt(ref.index);
        if (const auto* string = std::get_if<StringObject>(&object)) {
            // The first use writes the text in place; later uses of the same object refer to its
            // id.
            if (_ids[ref.index] != 0) {
                WriteReference(_ids[ref.index]);
            } else {
                _ids[ref.index] = NextId();
                WriteString(_ids[ref.index], string->text);
            }
            return;
        }
        const auto* cls = std::get_if<ClassObject>(&object);
        if (cls && cls->valueType) {
            // A value type is copied wherever it is used, so one object met twice is a broken graph.
            if (_placed[ref.index]) Fail(Where() + " uses a value-type object that is already written");
            // The mark is never cleared, so it also stops an object that contains itself, which
            // would otherwise push frames without end.
            _placed[ref.index] = true;
            // Takes a fresh number from the shared counter and negates it: if the next id is 5,
            // the object gets -5.
            StartClass(ref.index, *cls, -NextId());
            return;
        }
        // The id doubles as the queued mark, so shared objects and cycles are queued once and
        // later only referenced.
        if (_ids[ref.index] == 0) {
            _ids[ref.index] = NextId();
            _queue.push_back(ref.index);
        }
        WriteReference(_ids[ref.index]);
    }

    void WriteReference(std::int32_t id) {
        _out.Kind(RecordKind::MemberReference);
        _out.I32(id);
    }

    // Names the slot being written, for messages only.
    std::string Where() const {
        if (_whereObject >= _graph.Size()) return "the root";
        if (const auto* cls = std::get_if<ClassObject>(&ObjectAt(_whereObject)))
            return "member " + cls->info->members[_whereSlot].name + " of " + cls->info->name;
        return "element " + std::to_string(_whereSlot) + " of an array";
    }

    const Graph& _graph;
    ByteWriter _out;
    std::int32_t _nextId = 1;
    // Indexed by object; 0 means no id yet. Nested value types keep 0 and are tracked in _placed
    // instead.
    std::vector<std::int32_t> _ids;
    std::vector<bool> _placed;
    // Objects that have an id but whose record is still to come; first in, first out gives the
    // breadth-first order.
    std::deque<std::uint32_t> _queue;
    std::vector<Frame> _stack;
    std::unordered_map<std::string, std::int32_t> _libraries;
    std::unordered_map<std::string, WrittenClass> _classes;
    // Keyed by address, which works because the graph keeps its layouts alive during the run.
    std::unordered_map<const ClassInfo*, std::int32_t> _metadataOf;
    std::uint32_t _whereObject = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t _whereSlot = 0;
};

} // namespace

// Only WriteFailure becomes an InvalidGraph error; other exceptions, such as a failed allocation,
// reach the caller.
Result<std::vector<std::uint8_t>> Encode(const Graph& graph) {
    try {
        return Writer(graph).Run();
    } catch (const WriteFailure& failure) {
        return Error{ErrorCode::InvalidGraph, 0, failure.message};
    }
}

} // namespace CommonUI::Nrbf
