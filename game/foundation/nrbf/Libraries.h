#pragma once

#include <string_view>

namespace CommonUI::Nrbf {

/// The runtime's core library; its types are written without a library record.
inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

/// The library the game's own records are stored under.
inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

} // namespace CommonUI::Nrbf
