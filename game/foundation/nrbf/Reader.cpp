/*
 * Decodes a byte stream into an object graph in one forward pass. Decode() runs a Reader, which
 * takes records from a ByteReader, adds each object to the graph and registers its stream id.
 * Nested values are filled through an explicit stack of frames instead of recursion, so deep
 * nesting does not deepen the call stack. References are noted on the way and patched after the
 * message end, once every id is known. Declared counts are compared with the bytes left before
 * their values are read, and a malformed stream unwinds as a Failure.
 */
#include "game/foundation/nrbf/Reader.h"

#include "game/foundation/nrbf/RecordKind.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace CommonUI::Nrbf {

namespace {

// Thrown inside the reader only; Decode turns it into an Error.
struct Failure {
    std::size_t offset;
    // Holds no position; Decode puts the offset in front of it.
    std::string message;
};

// Being noreturn, it can end a branch of a function that returns a value.
[[noreturn]] void Fail(std::size_t offset, std::string message) {
    throw Failure{offset, std::move(message)};
}

// Signed 64 bits hold both the int32 ids and the uint32 lengths that appear in messages.
std::string Num(std::int64_t value) {
    return std::to_string(value);
}

// An empty name marks a kind without one, which is then reported by number.
std::string KindText(std::uint8_t kind) {
    const auto name = RecordKindName(kind);
    return name.empty() ? "unknown record type " + Num(kind) : std::string(name);
}

// Largest DateTime the runtime accepts (9999-12-31 23:59:59.9999999).
constexpr std::int64_t kMaxDateTimeTicks = 3155378975999999999;

// A lower bound on the bytes one value takes, used to test a declared count against the input. The
// default of 1 also holds for the variable forms: a Char takes one to three bytes and a Decimal
// has at least its length byte.
std::size_t MinEncodedSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    default:
        return 1;
    }
}

// A cursor over borrowed little-endian bytes. The position moves only after a bounds check, so it
// never passes the end and Remaining() cannot wrap. The what arguments serve error messages only.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::size_t Offset() const { return _pos; }
    std::size_t Remaining() const { return _bytes.size() - _pos; }

    // Checks without advancing. Comparing with the remainder, not with position plus count, keeps
    // a huge count from overflowing.
    void Need(std::size_t count, const char* what) const {
        if (count > Remaining()) [[unlikely]]
            Short(count, what);
    }

    std::uint8_t U8(const char* what) {
        Need(1, what);
        return _bytes[_pos++];
    }
    std::uint16_t U16(const char* what) { return static_cast<std::uint16_t>(Little(2, what)); }
    std::uint32_t U32(const char* what) { return static_cast<std::uint32_t>(Little(4, what)); }
    std::uint64_t U64(const char* what) { return Little(8, what); }
    // Keeps the bit pattern, so four FF bytes read as -1.
    std::int32_t I32(const char* what) { return static_cast<std::int32_t>(U32(what)); }

    /// A length-prefixed UTF-8 string (7-bit encoded length, at most five bytes).
    std::string String(const char* what) {
        // Errors about the length point at the prefix, where the wrong number stands.
        const std::size_t start = _pos;
        std::uint32_t length = 0;
        // Each byte gives seven bits, lowest group first, and its top bit says that another
        // follows: AC 02 is 0x2C + (2 << 7) = 300.
        for (int i = 0;; ++i) {
            const std::uint8_t byte = U8(what);
            if (i == 4) {
                // Four bytes have supplied 28 bits, so the fifth may add only three; anything
                // above 7 would set the sign bit or ask for a sixth byte.
                if (byte > 0x07)
                    Fail(start, std::string("length of ") + what + " is not a valid 31-bit number");
                length |= static_cast<std::uint32_t>(byte) << 28;
                break;
            }
            length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) break;
        }
        // Tested before the string is built, so a false length cannot cause a large allocation.
        if (length > Remaining())
            Fail(start, std::string(what) + " declares " + Num(length) + " bytes but only " +
                            Num(static_cast<std::int64_t>(Remaining())) + " are left");
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
        _pos += length;
        return text;
    }

private:
    // Kept out of line so that the checks above stay small enough to inline.
    [[noreturn, gnu::noinline, gnu::cold]] void Short(std::size_t count, const char* what) const {
        Fail(_pos, std::string("data ends inside ") + what + " (needs " +
                       Num(static_cast<std::int64_t>(count)) + " bytes, " +
                       Num(static_cast<std::int64_t>(Remaining())) + " left)");
    }

    // Assembles the value byte by byte, independent of the host's byte order and alignment: 34 12
    // becomes 0x1234.
    std::uint64_t Little(std::size_t size, const char* what) {
        Need(size, what);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= static_cast<std::uint64_t>(_bytes[_pos + i]) << (8 * i);
        _pos += size;
        return value;
    }

    // The caller's bytes must outlive the reader. The graph does not point into them, since
    // strings are copied out.
    std::span<const std::uint8_t> _bytes;
    std::size_t _pos = 0;
};

// The kinds that define an object with an id of its own. Nulls, references, typed primitives,
// libraries and the message end give false and are handled by the callers.
bool IsObjectRecord(std::uint8_t kind) {
    switch (static_cast<RecordKind>(kind)) {
    case RecordKind::ClassWithId:
    case RecordKind::SystemClassWithMembers:
    case RecordKind::ClassWithMembers:
    case RecordKind::SystemClassWithMembersAndTypes:
    case RecordKind::ClassWithMembersAndTypes:
    case RecordKind::BinaryObjectString:
    case RecordKind::BinaryArray:
    case RecordKind::ArraySinglePrimitive:
    case RecordKind::ArraySingleObject:
    case RecordKind::ArraySingleString:
        return true;
    default:
        return false;
    }
}

// Stream id -> graph index. The ids a writer hands out stay near zero, so those live in a table
// (sized by the input, about one byte per input byte); any others in a hash map.
class IdTable {
public:
    // For 800 input bytes the limit is 100, which gives 201 slots for ids -100 to 100, or 804
    // bytes.
    explicit IdTable(std::size_t inputSize)
        : _limit(static_cast<std::int64_t>(inputSize / 8)),
          _near(static_cast<std::size_t>(2 * _limit + 1), kNone) {}

    // Returns false for an id already taken and leaves its first mapping in place.
    bool Insert(std::int32_t id, std::uint32_t index) {
        if (std::uint32_t* slot = Near(id)) {
            if (*slot != kNone) return false;
            *slot = index;
            return true;
        }
        return _far.emplace(id, index).second;
    }

    std::optional<std::uint32_t> Find(std::int32_t id) const {
        // The const_cast only lets both lookups share Near(); nothing is written through the
        // pointer here.
        if (const std::uint32_t* slot = const_cast<IdTable*>(this)->Near(id))
            return *slot == kNone ? std::nullopt : std::optional<std::uint32_t>(*slot);
        const auto found = _far.find(id);
        return found == _far.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
    }

private:
    // Marks a free slot. Zero could not serve, as it is the index of the graph's first object.
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    std::uint32_t* Near(std::int32_t id) {
        // The comparison runs in 64 bits, so even the smallest int32 id is tested correctly.
        if (id < -_limit || id > _limit) return nullptr;
        // Shifts ids so that the lowest one lands on slot 0: with a limit of 100, id -100 is slot
        // 0 and id 0 is slot 100.
        return &_near[static_cast<std::size_t>(id + _limit)];
    }

    // Must stay declared before _near, whose size the constructor computes from it.
    std::int64_t _limit;
    std::vector<std::uint32_t> _near;
    std::unordered_map<std::int32_t, std::uint32_t> _far;
};

// Decodes one stream per instance, because Run() moves the graph out. An object is added to the
// graph, registered under its id and, if it has record values to come, given a frame on the stack.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : _in(bytes), _objects(bytes.size()), _slotBudget(bytes.size() + kNullRunElements) {}

    Graph Run() {
        ReadHeader();
        for (;;) {
            // While an object is unfinished the next bytes belong to it, so records between
            // objects are looked for only once the stack is empty.
            if (!_stack.empty()) {
                FillNextSlot();
                continue;
            }
            const std::size_t offset = _in.Offset();
            const std::uint8_t kind = _in.U8("a record type");
            // Only an end outside every object stops the loop; inside one, FillNextSlot() reports
            // it as an error.
            if (kind == static_cast<std::uint8_t>(RecordKind::MessageEnd)) break;
            if (kind == static_cast<std::uint8_t>(RecordKind::BinaryLibrary)) {
                ReadLibrary(offset);
                continue;
            }
            if (!IsObjectRecord(kind)) Fail(offset, KindText(kind) + " cannot stand between objects");
            // False leaves the object marked as referenced, not as a value type written in place.
            ReadObject(kind, offset, false);
        }
        if (_in.Remaining() > 0)
            Fail(_in.Offset(),
                 Num(static_cast<std::int64_t>(_in.Remaining())) + " bytes follow the message end");
        // Every id is registered by now, so forward references, backward references and cycles
        // resolve alike, including an object that refers to itself.
        for (const Fixup& fixup : _fixups) {
            const auto found = _objects.Find(fixup.id);
            if (!found)
                Fail(fixup.offset,
                     "reference to object id " + Num(fixup.id) + ", which the stream never defines");
            Slot(fixup.object, fixup.slot) = ObjectRef{*found};
        }
        const auto root = _objects.Find(_rootId);
        // Offset 1 is where the root id sits, right after the header's kind byte.
        if (!root) Fail(1, "the root object id " + Num(_rootId) + " is not in the stream");
        _graph.root = ObjectRef{*root};
        // A member is not moved implicitly on return; without std::move the whole graph would be
        // copied.
        return std::move(_graph);
    }

private:
    // An object whose member or element values are still to be read.
    struct Frame {
        // Graph index of the object being filled.
        std::uint32_t object;
        // The next slot to read. Lower slots are filled, null or waiting for a fixup, and next ==
        // count means the frame is finished.
        std::uint32_t next;
        std::uint32_t count;
        // Not owned: the object in the graph shares ownership of the layout and so keeps it alive
        // as long as the frame.
        const ClassInfo* classInfo; // null for arrays
    };
    // A reference resolved once the whole stream is known (references may point forward).
    struct Fixup {
        std::uint32_t object;
        // Position among the members of a class object or the elements of an array.
        std::uint32_t slot;
        std::int32_t id;
        // Where the reference was read, so that an unresolved id is reported there and not at the
        // end of the stream.
        std::size_t offset;
    };

    // The header is a kind byte and four int32 values: root id at offset 1, header id at 5, major
    // version at 9 and minor at 13.
    void ReadHeader() {
        const std::uint8_t kind = _in.U8("the stream header");
        if (kind != static_cast<std::uint8_t>(RecordKind::SerializedStreamHeader))
            Fail(0, "the stream does not start with a serialization header (first byte " + Num(kind) + ")");
        _rootId = _in.I32("the stream header");
        // Read all the same, to move the cursor on to the version.
        _in.I32("the stream header"); // header id: not used by object graphs
        const std::int32_t major = _in.I32("the stream header");
        const std::int32_t minor = _in.I32("the stream header");
        if (major != 1 || minor != 0)
            Fail(9, "unsupported format version " + Num(major) + "." + Num(minor) + " (expected 1.0)");
    }

    void ReadLibrary(std::size_t offset) {
        const std::int32_t id = _in.I32("a library record");
        std::string name = _in.String("a library name");
        if (!_libraries.emplace(id, std::move(name)).second)
            Fail(offset, "library id " + Num(id) + " is declared twice");
    }

    // A library has to be declared earlier in the stream, either between objects or just ahead of
    // a member value.
    const std::string& Library(std::int32_t id, std::size_t offset) {
        const auto found = _libraries.find(id);
        if (found == _libraries.end())
            Fail(offset, "library id " + Num(id) + " is not declared before its use");
        return found->second;
    }

    // Checks the byte before the cast, so ReadPrimitive() and MinEncodedSize() receive listed
    // types only.
    PrimitiveType ReadPrimitiveType(const char* what) {
        const std::size_t offset = _in.Offset();
        const std::uint8_t code = _in.U8(what);
        if (!IsPrimitiveType(code))
            Fail(offset, std::string(what) + " " + Num(code) + " is not a primitive type");
        return static_cast<PrimitiveType>(code);
    }

    // Each result converts to a Primitive by its exact C++ type, so the casts choose the stored
    // type: without its cast an Int16 would be held as a UInt16.
    Primitive ReadPrimitive(PrimitiveType type) {
        const std::size_t offset = _in.Offset();
        switch (type) {
        case PrimitiveType::Boolean: {
            const std::uint8_t byte = _in.U8("a Boolean");
            if (byte > 1) Fail(offset, "Boolean byte " + Num(byte) + " is neither 0 nor 1");
            return byte == 1;
        }
        case PrimitiveType::Byte:
            return _in.U8("a Byte");
        case PrimitiveType::SByte:
            return static_cast<std::int8_t>(_in.U8("an SByte"));
        case PrimitiveType::Char:
            return ReadChar();
        case PrimitiveType::Decimal: {
            std::string text = _in.String("a Decimal");
            if (!IsDecimalText(text)) Fail(offset, "Decimal text \"" + text + "\" is not a number");
            return Decimal{std::move(text)};
        }
        case PrimitiveType::Double:
            // Reinterprets the stored bits; a plain conversion would turn the integer into a
            // number of similar size.
            return std::bit_cast<double>(_in.U64("a Double"));
        case PrimitiveType::Single:
            return std::bit_cast<float>(_in.U32("a Single"));
        case PrimitiveType::Int16:
            return static_cast<std::int16_t>(_in.U16("an Int16"));
        case PrimitiveType::Int32:
            return _in.I32("an Int32");
        case PrimitiveType::Int64:
            return static_cast<std::int64_t>(_in.U64("an Int64"));
        case PrimitiveType::UInt16:
            return _in.U16("a UInt16");
        case PrimitiveType::UInt32:
            return _in.U32("a UInt32");
        case PrimitiveType::UInt64:
            return _in.U64("a UInt64");
        case PrimitiveType::TimeSpan:
            return TimeSpan{static_cast<std::int64_t>(_in.U64("a TimeSpan"))};
        case PrimitiveType::DateTime: {
            const DateTime value{_in.U64("a DateTime")};
            // Ticks() masks off the two kind bits, so only the tick count is compared.
            if (value.Ticks() > kMaxDateTimeTicks) Fail(offset, "DateTime ticks beyond the year 9999");
            return value;
        }
        }
        Fail(offset, "not a primitive type");
    }

    // One UTF-16 unit written as UTF-8 (one to three bytes).
    char16_t ReadChar() {
        const std::size_t offset = _in.Offset();
        const std::uint8_t first = _in.U8("a Char");
        if (first < 0x80) return first;
        int extra = 0;
        std::uint32_t code = 0;
        // The lead byte tells the length: 110xxxxx brings five bits and one more byte, 1110xxxx
        // four bits and two more. A four-byte lead is refused because its character needs two
        // UTF-16 units.
        if ((first & 0xE0) == 0xC0) {
            extra = 1;
            code = first & 0x1F;
        } else if ((first & 0xF0) == 0xE0) {
            extra = 2;
            code = first & 0x0F;
        } else {
            Fail(offset, "Char is not one UTF-16 unit in UTF-8");
        }
        for (int i = 0; i < extra; ++i) {
            const std::uint8_t next = _in.U8("a Char");
            if ((next & 0xC0) != 0x80) Fail(offset, "Char is not valid UTF-8");
            // Each continuation byte adds six bits: E2 82 AC goes from 2 to 130 to 8364, which is
            // 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses a code written in more bytes than it needs, such as C1 81 for 0x41, as well as
        // lone surrogates.
        if ((extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) || (code >= 0xD800 && code <= 0xDFFF))
            Fail(offset, "Char is not valid UTF-8");
        return static_cast<char16_t>(code);
    }

    BinaryType ReadBinaryType() {
        const std::size_t offset = _in.Offset();
        const std::uint8_t code = _in.U8("a member type");
        // PrimitiveArray serves as the highest known code; a kind added above it would need this
        // bound moved.
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            Fail(offset, "member type " + Num(code) + " is not a known type kind");
        return static_cast<BinaryType>(code);
    }

    // Reads whatever follows a type kind. Kinds in the default branch have nothing more in the
    // stream, so reading a byte for them would shift all that comes after.
    TypeInfo ReadAdditionalInfo(BinaryType kind) {
        TypeInfo type;
        type.kind = kind;
        switch (kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            type.primitive = ReadPrimitiveType("the primitive type");
            break;
        case BinaryType::SystemClass:
            type.className = _in.String("a class name");
            break;
        case BinaryType::Class: {
            type.className = _in.String("a class name");
            const std::size_t offset = _in.Offset();
            // Stores the library's name, not its id, so the layout does not depend on this
            // stream's numbering.
            type.library = Library(_in.I32("a library id"), offset);
            break;
        }
        default:
            break;
        }
        return type;
    }

    // Reads id, name, member count, member names, then types and library where the kind has them.
    // The id goes out through the parameter because the layout itself does not keep it.
    std::shared_ptr<const ClassInfo> ReadClassInfo(RecordKind kind, std::int32_t& id) {
        auto info = std::make_shared<ClassInfo>();
        id = _in.I32("a class record");
        info->name = _in.String("a class name");
        const std::size_t countOffset = _in.Offset();
        const std::int32_t count = _in.I32("a class record");
        // Has to come before the cast below, which would turn a negative count into a huge one.
        if (count < 0) Fail(countOffset, "class " + info->name + " declares a negative member count");
        // Every member needs at least one byte for its name.
        if (static_cast<std::size_t>(count) > _in.Remaining())
            Fail(countOffset, "class " + info->name + " declares " + Num(count) + " members but only " +
                                  Num(static_cast<std::int64_t>(_in.Remaining())) + " bytes are left");
        info->members.resize(static_cast<std::size_t>(count));
        for (MemberInfo& member : info->members)
            member.name = _in.String("a member name");
        info->hasMemberTypes = kind == RecordKind::SystemClassWithMembersAndTypes ||
                               kind == RecordKind::ClassWithMembersAndTypes;
        if (info->hasMemberTypes) {
            // The stream lists all the type kinds first and all their additional data afterwards,
            // so these two loops cannot be merged.
            for (MemberInfo& member : info->members)
                member.type.kind = ReadBinaryType();
            for (MemberInfo& member : info->members)
                member.type = ReadAdditionalInfo(member.type.kind);
        }
        // The system kinds carry no library id; their library stays empty.
        if (kind == RecordKind::ClassWithMembers || kind == RecordKind::ClassWithMembersAndTypes) {
            const std::size_t offset = _in.Offset();
            info->library = Library(_in.I32("a library id"), offset);
        }
        return info;
    }

    void Register(std::int32_t id, ObjectRef ref, std::size_t offset) {
        if (id == 0) Fail(offset, "object id 0 is not valid");
        // A repeated id would make references to it ambiguous, so the stream is refused.
        if (!_objects.Insert(id, ref.index)) Fail(offset, "object id " + Num(id) + " appears twice");
    }

    // Accounts for an array's record-valued elements: every one takes a byte of the input, except
    // those a run of nulls stands for (a few bytes for many), which have an allowance of their own.
    // Their total is held to the input size plus that allowance.
    void ChargeSlots(std::uint64_t count, std::size_t offset) {
        // The first test bounds this one array, the second all arrays together; without the
        // budget, nested arrays could each claim the same remaining bytes. With 10 bytes left and
        // an untouched allowance of 1048576, a count of 1048586 passes the first test and 1048587
        // fails.
        if (count > _in.Remaining() + _nullRunsLeft || count > _slotBudget)
            Fail(offset, "array declares " + Num(static_cast<std::int64_t>(count)) +
                             " elements, more than the stream can hold");
        // Cannot go below zero, since the check above has compared the count with the budget.
        _slotBudget -= static_cast<std::size_t>(count);
    }

    void CheckPrimitiveRoom(std::uint64_t count, PrimitiveType type, std::size_t offset) {
        // Dividing avoids the overflow that multiplying the count could cause. With 10 bytes left,
        // 10 / 4 allows two Int32 values, so a count of 3 fails.
        if (count > _in.Remaining() / MinEncodedSize(type))
            Fail(offset, "array declares " + Num(static_cast<std::int64_t>(count)) + " " +
                             std::string(PrimitiveTypeName(type)) + " values, more than the bytes left");
    }

    // Creates the object with all its value slots at once; FillNextSlot() then fills them by
    // position. The inPlace flag becomes the object's valueType.
    ObjectRef AddClass(std::shared_ptr<const ClassInfo> info, std::int32_t id, bool inPlace,
                       std::size_t offset) {
        const std::size_t count = info->members.size();
        // Each member value takes at least one byte.
        if (count > _in.Remaining())
            Fail(offset, "object of class " + info->name + " needs " + Num(static_cast<std::int64_t>(count)) +
                             " member values but only " + Num(static_cast<std::int64_t>(_in.Remaining())) +
                             " bytes are left");
        // Taken before info is moved into the graph, where the pointed-to layout lives on.
        const ClassInfo* raw = info.get();
        const ObjectRef ref = _graph.Add(ClassObject{std::move(info), std::vector<Value>(count), inPlace});
        Register(id, ref, offset);
        // An object without members is complete already and needs no frame.
        if (count > 0) _stack.push_back(Frame{ref.index, 0, static_cast<std::uint32_t>(count), raw});
        return ref;
    }

    // Primitive elements are packed without record kinds and are read here in one go. Other
    // elements are records of their own, so the array gets a frame and is filled step by step.
    ObjectRef AddArray(ArrayObject array, std::int32_t id, std::uint64_t count, std::size_t offset) {
        const bool primitive = array.elementType.kind == BinaryType::Primitive;
        if (primitive) {
            CheckPrimitiveRoom(count, array.elementType.primitive, offset);
            array.elements.reserve(static_cast<std::size_t>(count));
            for (std::uint64_t i = 0; i < count; ++i)
                array.elements.emplace_back(ReadPrimitive(array.elementType.primitive));
        } else {
            ChargeSlots(count, offset);
            // Grown as the elements come (see Slot): a declared count is a claim, not yet memory.
            array.elements.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, _in.Remaining())));
        }
        const ObjectRef ref = _graph.Add(std::move(array));
        Register(id, ref, offset);
        // An empty array is finished at once and gets no frame.
        if (!primitive && count > 0)
            _stack.push_back(Frame{ref.index, 0, static_cast<std::uint32_t>(count), nullptr});
        return ref;
    }

    // Zero is a valid length; a negative one is reported at its own offset.
    std::int32_t ReadLength(const char* what) {
        const std::size_t offset = _in.Offset();
        const std::int32_t length = _in.I32(what);
        if (length < 0) Fail(offset, std::string(what) + " is negative");
        return length;
    }

    // Reads, in stream order, id, shape, rank, lengths, lower bounds if the shape has them, and
    // the element type.
    ObjectRef ReadBinaryArray(std::size_t offset) {
        const std::int32_t id = _in.I32("an array record");
        const std::size_t shapeOffset = _in.Offset();
        const std::uint8_t shapeCode = _in.U8("an array record");
        if (shapeCode > static_cast<std::uint8_t>(ArrayShape::RectangularOffset))
            Fail(shapeOffset, "array shape " + Num(shapeCode) + " is not known");
        ArrayObject array;
        array.shape = static_cast<ArrayShape>(shapeCode);
        const bool offsets = array.shape == ArrayShape::SingleOffset ||
                             array.shape == ArrayShape::JaggedOffset ||
                             array.shape == ArrayShape::RectangularOffset;
        const std::size_t rankOffset = _in.Offset();
        const std::int32_t rank = _in.I32("an array record");
        if (rank < 1) Fail(rankOffset, "array rank " + Num(rank) + " is not positive");
        // Jagged and rectangular shapes may have a rank above one.
        if ((array.shape == ArrayShape::Single || array.shape == ArrayShape::SingleOffset) && rank != 1)
            Fail(rankOffset, "a single-dimension array declares rank " + Num(rank));
        // Makes sure the dimensions are present before the vectors are sized by rank: four bytes
        // for each length and four more for each lower bound.
        _in.Need(static_cast<std::size_t>(rank) * (offsets ? 8 : 4), "the array dimensions");
        array.lengths.resize(static_cast<std::size_t>(rank));
        // Saturating product: the real count only matters while the stream could hold it.
        constexpr std::uint64_t kCap = std::uint64_t{1} << 40;
        std::uint64_t count = 1;
        for (std::int32_t& length : array.lengths) {
            length = ReadLength("an array length");
            count = count == 0 ? 0 : std::min(kCap, count * static_cast<std::uint64_t>(length));
        }
        // The bounds follow after all the lengths, not paired with them, and may be negative.
        if (offsets) {
            array.lowerBounds.resize(static_cast<std::size_t>(rank));
            for (std::int32_t& bound : array.lowerBounds)
                bound = _in.I32("an array lower bound");
        }
        array.elementType = ReadAdditionalInfo(ReadBinaryType());
        return AddArray(std::move(array), id, count, offset);
    }

    // The kind byte has already been read, and offset points at it. The returned object may still
    // be unfinished, with its frame now on top of the stack.
    ObjectRef ReadObject(std::uint8_t kindByte, std::size_t offset, bool inPlace) {
        const auto kind = static_cast<RecordKind>(kindByte);
        switch (kind) {
        case RecordKind::ClassWithId: {
            const std::int32_t id = _in.I32("a ClassWithId record");
            const std::size_t metadataOffset = _in.Offset();
            const std::int32_t metadataId = _in.I32("a ClassWithId record");
            // The layout must come from an earlier record that spelled it out: only those enter
            // _metadata, so the id of another ClassWithId object is not found.
            const auto found = _metadata.find(metadataId);
            if (found == _metadata.end())
                Fail(metadataOffset,
                     "ClassWithId refers to class metadata " + Num(metadataId) + ", not seen before");
            return AddClass(found->second, id, inPlace, offset);
        }
        case RecordKind::SystemClassWithMembers:
        case RecordKind::ClassWithMembers:
        case RecordKind::SystemClassWithMembersAndTypes:
        case RecordKind::ClassWithMembersAndTypes: {
            std::int32_t id = 0;
            auto info = ReadClassInfo(kind, id);
            // Stored before info is moved away. If the id was used before, the first layout stays
            // and Register() then refuses the stream.
            _metadata.emplace(id, info);
            return AddClass(std::move(info), id, inPlace, offset);
        }
        case RecordKind::BinaryObjectString: {
            const std::int32_t id = _in.I32("a string record");
            // A string is complete once read, so it needs no frame.
            const ObjectRef ref = _graph.Add(StringObject{_in.String("a string")});
            Register(id, ref, offset);
            return ref;
        }
        case RecordKind::BinaryArray:
            return ReadBinaryArray(offset);
        case RecordKind::ArraySinglePrimitive: {
            const std::int32_t id = _in.I32("an array record");
            const std::int32_t length = ReadLength("an array length");
            ArrayObject array;
            // The length comes before the element type in this record, so the two reads cannot be
            // swapped.
            array.elementType = TypeInfo::Of(ReadPrimitiveType("the element type"));
            array.lengths = {length};
            return AddArray(std::move(array), id, static_cast<std::uint64_t>(length), offset);
        }
        case RecordKind::ArraySingleObject:
        case RecordKind::ArraySingleString: {
            const std::int32_t id = _in.I32("an array record");
            const std::int32_t length = ReadLength("an array length");
            ArrayObject array;
            array.elementType =
                kind == RecordKind::ArraySingleString ? TypeInfo::String() : TypeInfo::Object();
            array.lengths = {length};
            return AddArray(std::move(array), id, static_cast<std::uint64_t>(length), offset);
        }
        default:
            // The callers test IsObjectRecord() first, so this is reached only if that list and
            // this switch differ.
            Fail(offset, KindText(kindByte) + " is not an object record");
        }
    }

    // Class objects have all their slots from the start, while arrays grow on demand: writing slot
    // 5 of an array holding two elements resizes it to 6 and leaves the skipped ones at their
    // default. A returned element reference lasts only until the array grows again.
    Value& Slot(std::uint32_t object, std::uint32_t slot) {
        Graph::Object& target = _graph.At(ObjectRef{object});
        if (auto* cls = std::get_if<ClassObject>(&target)) return cls->values[slot];
        auto& elements = std::get<ArrayObject>(target).elements;
        if (slot >= elements.size()) elements.resize(static_cast<std::size_t>(slot) + 1);
        return elements[slot];
    }

    // Gives a finished array all its declared elements (the trailing ones may be a null run).
    void CompleteArray(std::uint32_t object, std::uint32_t count) {
        if (auto* array = std::get_if<ArrayObject>(&_graph.At(ObjectRef{object})))
            array->elements.resize(count);
    }

    // Names the slot at next, so it has to be called before next is advanced.
    std::string SlotName(const Frame& frame) const {
        if (frame.classInfo)
            return "member " + frame.classInfo->members[frame.next].name + " of " + frame.classInfo->name;
        return "array element " + Num(frame.next);
    }

    // Does one step for the innermost open object: closes it, reads one value, skips nulls or
    // takes in a library record. Run() calls it until the stack is empty.
    void FillNextSlot() {
        Frame& top = _stack.back();
        // A frame is closed on the step after its last slot, when the values nested in that slot
        // are done too.
        if (top.next == top.count) {
            if (!top.classInfo) CompleteArray(top.object, top.count);
            _stack.pop_back();
            return;
        }
        // Copied out because ReadObject() may push a frame and reallocate the stack, after which
        // top is no longer valid.
        const std::uint32_t object = top.object;
        const std::uint32_t slot = top.next;
        // Only a member declared primitive is stored bare; every other value starts with a record
        // kind byte.
        if (top.classInfo && top.classInfo->hasMemberTypes &&
            top.classInfo->members[slot].type.kind == BinaryType::Primitive) {
            Slot(object, slot) = ReadPrimitive(top.classInfo->members[slot].type.primitive);
            ++top.next;
            return;
        }
        const std::size_t offset = _in.Offset();
        const std::uint8_t kind = _in.U8("a member value");
        switch (static_cast<RecordKind>(kind)) {
        case RecordKind::BinaryLibrary:
            ReadLibrary(offset);
            return; // declares a library, the value follows
        case RecordKind::ObjectNull:
            // Nothing is written: the slot keeps its default value, and an array's missing slots
            // are added later.
            ++top.next;
            return;
        case RecordKind::ObjectNullMultiple256:
        case RecordKind::ObjectNullMultiple: {
            // Only arrays may shorten nulls to a run; class members have to be null one by one.
            if (top.classInfo) Fail(offset, "a run of nulls stands for " + SlotName(top));
            const std::uint32_t run = kind == static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple256)
                                          ? _in.U8("a null run")
                                          : _in.U32("a null run");
            // An empty run would make no progress. With 10 elements and next at 7, a run of 3 fits
            // and a run of 4 is refused.
            if (run == 0 || run > top.count - top.next)
                Fail(offset, "a run of " + Num(run) + " nulls does not fit the " + Num(top.count - top.next) +
                                 " elements left in the array");
            if (run > _nullRunsLeft)
                Fail(offset, "runs of nulls stand for more than " +
                                 Num(static_cast<std::int64_t>(kNullRunElements)) + " elements in all");
            // Single nulls are not charged here, as each one takes a byte of its own.
            _nullRunsLeft -= run;
            top.next += run;
            return;
        }
        case RecordKind::MemberReference: {
            const std::int32_t id = _in.I32("a reference");
            // The slot stays at its default until Run() patches it, even when the object is
            // already known.
            _fixups.push_back(Fixup{object, slot, id, offset});
            ++top.next;
            return;
        }
        case RecordKind::MemberPrimitiveTyped: {
            // The value brings its own type code, since the slot's declared type does not settle
            // it.
            const PrimitiveType type = ReadPrimitiveType("the primitive type");
            Slot(object, slot) = ReadPrimitive(type);
            ++top.next;
            return;
        }
        case RecordKind::MessageEnd:
            Fail(offset, "the message ends inside " + SlotName(top));
        default:
            break;
        }
        if (!IsObjectRecord(kind)) Fail(offset, KindText(kind) + " cannot stand for " + SlotName(top));
        ++top.next; // before ReadObject: it may push a frame and move the stack
        // True marks a class object as written in place, inside its parent.
        const ObjectRef child = ReadObject(kind, offset, true);
        // The child's handle is final even while its own values are unread. Its frame lies above
        // the parent's, so they are read before the parent's next slot.
        Slot(object, slot) = child;
    }

    ByteReader _in;
    Graph _graph;
    // Read first but resolved last, because the root object may stand anywhere in the stream.
    std::int32_t _rootId = 0;
    // The innermost unfinished object is last.
    std::vector<Frame> _stack;
    std::vector<Fixup> _fixups;
    IdTable _objects;
    // Keyed by the object id of the record that spelled the layout out.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> _metadata;
    // Library ids are numbered apart from object ids, so the same number may appear in both.
    std::unordered_map<std::int32_t, std::string> _libraries;
    // Array elements that runs of nulls may stand for, in all: far beyond any save file, and a bound
    // on the memory a few bytes of input can ask for.
    static constexpr std::size_t kNullRunElements = std::size_t{1} << 20;

    // Lowered by each array of records and never given back.
    std::size_t _slotBudget;
    // What is left of the allowance. Runs of nulls use it up, and ChargeSlots() adds it to the
    // bytes left.
    std::size_t _nullRunsLeft = kNullRunElements;
};

} // namespace

// Only Failure becomes an Error; other exceptions, such as std::bad_alloc, pass through to the
// caller.
Result<Graph> Decode(std::span<const std::uint8_t> bytes) {
    try {
        return Reader(bytes).Run();
    } catch (const Failure& failure) {
        return Error{ErrorCode::Malformed, failure.offset,
                     "at byte " + std::to_string(failure.offset) + ": " + failure.message};
    }
}

} // namespace CommonUI::Nrbf
