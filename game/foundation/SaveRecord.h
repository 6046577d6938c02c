#pragma once

#include "game/foundation/nrbf/Record.h"
#include "game/foundation/nrbf/RecordCodec.h"
#include "game/foundation/nrbf/Result.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace CommonUI {

/// How a game type is stored in a record file of the save store. A type declares itself by
/// specialising this trait, usually with its record layout and conversions:
///     static const std::shared_ptr<const Nrbf::RecordType>& Type();
///     static Nrbf::Record ToRecord(const T& value);
///     static T FromRecord(const Nrbf::Record& record);
/// A type that record layouts cannot describe (the store's own tables) gives its stream form
/// directly instead:
///     static std::string TypeName();
///     static Nrbf::Result<std::vector<std::uint8_t>> Encode(const T& value);
///     static Nrbf::Result<T> Decode(std::span<const std::uint8_t> bytes);
/// The class name in either form is the type's full platform name: outer and nested types joined
/// by "+", namespaces by ".".
template <class T> struct SaveRecord;

template <class T>
concept DeclaredSaveRecord = requires(const T& value, const Nrbf::Record& record) {
    { SaveRecord<T>::Type() } -> std::convertible_to<std::shared_ptr<const Nrbf::RecordType>>;
    { SaveRecord<T>::ToRecord(value) } -> std::same_as<Nrbf::Record>;
    { SaveRecord<T>::FromRecord(record) } -> std::same_as<T>;
};

template <class T>
concept EncodedSaveRecord = requires(const T& value, std::span<const std::uint8_t> bytes) {
    { SaveRecord<T>::TypeName() } -> std::convertible_to<std::string>;
    { SaveRecord<T>::Encode(value) } -> std::same_as<Nrbf::Result<std::vector<std::uint8_t>>>;
    { SaveRecord<T>::Decode(bytes) } -> std::same_as<Nrbf::Result<T>>;
};

template <class T>
concept Saveable = DeclaredSaveRecord<T> || EncodedSaveRecord<T>;

/// The full platform name of T: the file name Save<T>(data) and Load<T>() use.
template <Saveable T> std::string SaveRecordName() {
    if constexpr (EncodedSaveRecord<T>)
        return std::string(SaveRecord<T>::TypeName());
    else
        return SaveRecord<T>::Type()->ClassName();
}

/// The stream holding `value` as its root.
template <Saveable T> Nrbf::Result<std::vector<std::uint8_t>> EncodeSaveRecord(const T& value) {
    if constexpr (EncodedSaveRecord<T>)
        return SaveRecord<T>::Encode(value);
    else
        return Nrbf::EncodeRecord(SaveRecord<T>::ToRecord(value));
}

/// The stream's root as a T: WrongType when it holds another type, Malformed when it is damaged.
template <Saveable T> Nrbf::Result<T> DecodeSaveRecord(std::span<const std::uint8_t> bytes) {
    if constexpr (EncodedSaveRecord<T>) {
        return SaveRecord<T>::Decode(bytes);
    } else {
        auto record = Nrbf::DecodeRecord(bytes, SaveRecord<T>::Type());
        if (!record) return record.GetError();
        return SaveRecord<T>::FromRecord(*record);
    }
}

} // namespace CommonUI
