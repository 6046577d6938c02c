/*
 * Maps a raw record type byte to the name of its RecordKind enumerator, returning views of string
 * literals that stay valid for the whole run of the program.
 */
#include "game/foundation/nrbf/RecordKind.h"

namespace CommonUI::Nrbf {

std::string_view RecordKindName(std::uint8_t kind) {
    // Casting an arbitrary byte is well defined because the enumeration has a fixed underlying
    // type of std::uint8_t; a byte such as 19 simply matches no case. Without a default label,
    // compilers can warn when a new enumerator has no name here.
    switch (static_cast<RecordKind>(kind)) {
    case RecordKind::SerializedStreamHeader:
        return "SerializedStreamHeader";
    case RecordKind::ClassWithId:
        return "ClassWithId";
    case RecordKind::SystemClassWithMembers:
        return "SystemClassWithMembers";
    case RecordKind::ClassWithMembers:
        return "ClassWithMembers";
    case RecordKind::SystemClassWithMembersAndTypes:
        return "SystemClassWithMembersAndTypes";
    case RecordKind::ClassWithMembersAndTypes:
        return "ClassWithMembersAndTypes";
    case RecordKind::BinaryObjectString:
        return "BinaryObjectString";
    case RecordKind::BinaryArray:
        return "BinaryArray";
    case RecordKind::MemberPrimitiveTyped:
        return "MemberPrimitiveTyped";
    case RecordKind::MemberReference:
        return "MemberReference";
    case RecordKind::ObjectNull:
        return "ObjectNull";
    case RecordKind::MessageEnd:
        return "MessageEnd";
    case RecordKind::BinaryLibrary:
        return "BinaryLibrary";
    case RecordKind::ObjectNullMultiple256:
        return "ObjectNullMultiple256";
    case RecordKind::ObjectNullMultiple:
        return "ObjectNullMultiple";
    case RecordKind::ArraySinglePrimitive:
        return "ArraySinglePrimitive";
    case RecordKind::ArraySingleObject:
        return "ArraySingleObject";
    case RecordKind::ArraySingleString:
        return "ArraySingleString";
    case RecordKind::MethodCall:
        return "MethodCall";
    case RecordKind::MethodReturn:
        return "MethodReturn";
    }
    // Reached for the gap 18 to 20 and for everything from 23 up. Callers tell these bytes apart
    // by testing the view for emptiness.
    return {};
}

} // namespace CommonUI::Nrbf
