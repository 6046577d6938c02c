/*
 * Gives enums a run-time list of names and values from a single declaration. The macros declare
 * the enum, keep its text as a string, and build an array of EnumSlot values in the same order by
 * applying one macro to each enumerator. They also declare an EngineEnumInfo overload, which ties
 * the enum type to that data. EnumEntries finds the data through the overload and has
 * ParseEnumEntries join names to values on first use; EnumName and EnumValue then search that list
 * in opposite directions.
 */
#pragma once

// Enums declared with their names, so no file restates them:
//
//   ENGINE_ENUM(ForceMode, Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5);
//   class Ball { public: ENGINE_MEMBER_ENUM(State, Resting, Flying); };
//
// declares `enum class ForceMode {...}` as written, and EnumName(ForceMode::Impulse) == "Impulse",
// EnumValue<ForceMode>("Impulse"), EnumEntries<ForceMode>() list them in declaration order. Data
// files read the names once the .cpp registers the type: ENGINE_REFLECT_ENUM(engine::ForceMode).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// One enumerator's value: a cast from the enumerator, then any "= initialiser" is swallowed.
struct EnumSlot {
    int value;
    // Takes an int, to which an enumerator of the unscoped Mirror enum converts by itself. Being
    // constexpr, like the operator= below, it lets kValues be a compile-time array. That operator
    // returns the slot unchanged, so the value stays the one cast from the enumerator.
    explicit constexpr EnumSlot(int v) : value(v) {}
    template <class T> constexpr EnumSlot operator=(const T&) const { return *this; }
};

/// Splits "A = 1, B, C = A | B" into the names; `values` come in the same order.
std::vector<std::pair<std::string, int>> ParseEnumEntries(std::string_view declaration,
                                                          const EnumSlot* values, size_t count);

// The call to EngineEnumInfo sits inside decltype, so it is never run and only its return type
// matters. Argument-dependent lookup picks the overload from the namespace or class where E was
// declared, so a type declared without one of the macros does not compile here unless it has its
// own overload.
template <class E> const std::vector<std::pair<std::string, int>>& EnumEntries() {
    using Info = decltype(EngineEnumInfo(E{}));
    // Parsed once for each E, on the first call; initialisation of a local static is thread-safe.
    // The returned reference, and the names in the list, stay valid until the program's static
    // objects are destroyed.
    static const auto entries =
        ParseEnumEntries(Info::kDeclaration, Info::kValues, sizeof(Info::kValues) / sizeof(Info::kValues[0]));
    return entries;
}

/// The enumerator's name, or empty when the value has none.
template <class E> std::string_view EnumName(E value) {
    // The first match wins, so with A = 1, B = 1 the name of B comes back as "A". The view points
    // into the static list, not at a temporary, so callers may keep it.
    for (const auto& [name, v] : EnumEntries<E>())
        if (v == static_cast<int>(value)) return name;
    return {};
}

// Matches the exact spelling, case included, and gives nullopt for an unknown name. Enumerators
// that share a value can each be found by their own name.
template <class E> std::optional<E> EnumValue(std::string_view name) {
    for (const auto& [n, v] : EnumEntries<E>())
        if (n == name) return static_cast<E>(v);
    return std::nullopt;
}

} // namespace engine

// Applies m to each argument in turn. A macro can't expand itself again, so each step handles its
// first argument and hands the rest to the step numbered one lower: ENGINE_ENUM_FE_3(m, A, B, C)
// becomes m(A) m(B) m(C). The number must equal the count of arguments.
#define ENGINE_ENUM_FE_0(m)
// Ends the chain: the last argument has nothing after it to pass on.
#define ENGINE_ENUM_FE_1(m, x) m(x)
#define ENGINE_ENUM_FE_2(m, x, ...) m(x) ENGINE_ENUM_FE_1(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_3(m, x, ...) m(x) ENGINE_ENUM_FE_2(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_4(m, x, ...) m(x) ENGINE_ENUM_FE_3(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_5(m, x, ...) m(x) ENGINE_ENUM_FE_4(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_6(m, x, ...) m(x) ENGINE_ENUM_FE_5(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_7(m, x, ...) m(x) ENGINE_ENUM_FE_6(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_8(m, x, ...) m(x) ENGINE_ENUM_FE_7(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_9(m, x, ...) m(x) ENGINE_ENUM_FE_8(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_10(m, x, ...) m(x) ENGINE_ENUM_FE_9(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_11(m, x, ...) m(x) ENGINE_ENUM_FE_10(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_12(m, x, ...) m(x) ENGINE_ENUM_FE_11(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_13(m, x, ...) m(x) ENGINE_ENUM_FE_12(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_14(m, x, ...) m(x) ENGINE_ENUM_FE_13(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_15(m, x, ...) m(x) ENGINE_ENUM_FE_14(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_16(m, x, ...) m(x) ENGINE_ENUM_FE_15(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_17(m, x, ...) m(x) ENGINE_ENUM_FE_16(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_18(m, x, ...) m(x) ENGINE_ENUM_FE_17(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_19(m, x, ...) m(x) ENGINE_ENUM_FE_18(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_20(m, x, ...) m(x) ENGINE_ENUM_FE_19(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_21(m, x, ...) m(x) ENGINE_ENUM_FE_20(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_22(m, x, ...) m(x) ENGINE_ENUM_FE_21(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_23(m, x, ...) m(x) ENGINE_ENUM_FE_22(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_24(m, x, ...) m(x) ENGINE_ENUM_FE_23(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_25(m, x, ...) m(x) ENGINE_ENUM_FE_24(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_26(m, x, ...) m(x) ENGINE_ENUM_FE_25(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_27(m, x, ...) m(x) ENGINE_ENUM_FE_26(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_28(m, x, ...) m(x) ENGINE_ENUM_FE_27(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_29(m, x, ...) m(x) ENGINE_ENUM_FE_28(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_30(m, x, ...) m(x) ENGINE_ENUM_FE_29(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_31(m, x, ...) m(x) ENGINE_ENUM_FE_30(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_32(m, x, ...) m(x) ENGINE_ENUM_FE_31(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_33(m, x, ...) m(x) ENGINE_ENUM_FE_32(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_34(m, x, ...) m(x) ENGINE_ENUM_FE_33(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_35(m, x, ...) m(x) ENGINE_ENUM_FE_34(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_36(m, x, ...) m(x) ENGINE_ENUM_FE_35(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_37(m, x, ...) m(x) ENGINE_ENUM_FE_36(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_38(m, x, ...) m(x) ENGINE_ENUM_FE_37(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_39(m, x, ...) m(x) ENGINE_ENUM_FE_38(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_40(m, x, ...) m(x) ENGINE_ENUM_FE_39(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_41(m, x, ...) m(x) ENGINE_ENUM_FE_40(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_42(m, x, ...) m(x) ENGINE_ENUM_FE_41(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_43(m, x, ...) m(x) ENGINE_ENUM_FE_42(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_44(m, x, ...) m(x) ENGINE_ENUM_FE_43(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_45(m, x, ...) m(x) ENGINE_ENUM_FE_44(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_46(m, x, ...) m(x) ENGINE_ENUM_FE_45(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_47(m, x, ...) m(x) ENGINE_ENUM_FE_46(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_48(m, x, ...) m(x) ENGINE_ENUM_FE_47(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_49(m, x, ...) m(x) ENGINE_ENUM_FE_48(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_50(m, x, ...) m(x) ENGINE_ENUM_FE_49(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_51(m, x, ...) m(x) ENGINE_ENUM_FE_50(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_52(m, x, ...) m(x) ENGINE_ENUM_FE_51(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_53(m, x, ...) m(x) ENGINE_ENUM_FE_52(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_54(m, x, ...) m(x) ENGINE_ENUM_FE_53(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_55(m, x, ...) m(x) ENGINE_ENUM_FE_54(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_56(m, x, ...) m(x) ENGINE_ENUM_FE_55(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_57(m, x, ...) m(x) ENGINE_ENUM_FE_56(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_58(m, x, ...) m(x) ENGINE_ENUM_FE_57(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_59(m, x, ...) m(x) ENGINE_ENUM_FE_58(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_60(m, x, ...) m(x) ENGINE_ENUM_FE_59(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_61(m, x, ...) m(x) ENGINE_ENUM_FE_60(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_62(m, x, ...) m(x) ENGINE_ENUM_FE_61(m, __VA_ARGS__)
#define ENGINE_ENUM_FE_63(m, x, ...) m(x) ENGINE_ENUM_FE_62(m, __VA_ARGS__)
// The highest step, which limits an enum to 64 enumerators. To raise the limit, add steps here,
// placeholders before n in ENGINE_ENUM_COUNT_, and higher numbers at the front of the list in
// ENGINE_ENUM_COUNT, all by the same amount.
#define ENGINE_ENUM_FE_64(m, x, ...) m(x) ENGINE_ENUM_FE_63(m, __VA_ARGS__)
// Yields its 66th argument, the one after the 65 placeholders _0 to _64.
#define ENGINE_ENUM_COUNT_(_0, _1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17,   \
                           _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33,   \
                           _34, _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49,   \
                           _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62, _63, _64, n,     \
                           ...)                                                                              \
    n
// The arguments push the falling numbers to the right, so that their own count lands on n: with A,
// B, C, the _0 and three names fill four places, 64 comes fifth and 3 comes 66th. Commas inside
// parentheses don't split an argument, so A = F(1, 2) counts as one. A trailing comma adds an
// empty argument, which leaves a cast with no operand and fails to compile.
#define ENGINE_ENUM_COUNT(...)                                                                               \
    ENGINE_ENUM_COUNT_(_0, __VA_ARGS__, 64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48,  \
                       47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27,   \
                       26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, \
                       3, 2, 1, 0)
#define ENGINE_ENUM_CAT_(a, b) a##b
// The extra level is needed because operands of ## are pasted unexpanded. Here
// ENGINE_ENUM_COUNT(...) first becomes a number such as 3, and only then is it joined to make
// ENGINE_ENUM_FE_3.
#define ENGINE_ENUM_CAT(a, b) ENGINE_ENUM_CAT_(a, b)
// Impulse = 1 becomes (::engine::EnumSlot) Impulse = 1, and since a cast binds tighter than =, the
// slot is made from Impulse and its operator= takes the 1. Parentheses around x would turn this
// into an assignment to an enumerator, which is an error. The comma separates array elements, and
// an initialiser list allows one at the end.
#define ENGINE_ENUM_SLOT(x) (::engine::EnumSlot) x,
// A plain enum of the same enumerators lets the initialisers refer to each other as in the real one.
#define ENGINE_ENUM_INFO(E, ...)                                                                             \
    struct E##EnumInfo_ {                                                                                    \
        enum Mirror : int { __VA_ARGS__ };                                                                   \
        static constexpr const char* kDeclaration = #__VA_ARGS__;                                            \
        static constexpr ::engine::EnumSlot kValues[] = {ENGINE_ENUM_CAT(                                    \
            ENGINE_ENUM_FE_, ENGINE_ENUM_COUNT(__VA_ARGS__))(ENGINE_ENUM_SLOT, __VA_ARGS__)};                \
    }
// For use at namespace scope, as the lookup function is an ordinary one there; the member form
// makes it a friend instead, so that lookup still finds it through the enclosing class. The enum
// class has int as its underlying type, the same as Mirror, so both give the enumerators equal
// values.
#define ENGINE_ENUM(E, ...)                                                                                  \
    enum class E { __VA_ARGS__ };                                                                            \
    ENGINE_ENUM_INFO(E, __VA_ARGS__);                                                                        \
    [[maybe_unused]] constexpr E##EnumInfo_ EngineEnumInfo(E) {                                              \
        return {};                                                                                           \
    }
/// The same inside a class (the enum's names are found through the class).
#define ENGINE_MEMBER_ENUM(E, ...)                                                                           \
    enum class E { __VA_ARGS__ };                                                                            \
    ENGINE_ENUM_INFO(E, __VA_ARGS__);                                                                        \
    friend constexpr E##EnumInfo_ EngineEnumInfo(E) {                                                        \
        return {};                                                                                           \
    }
