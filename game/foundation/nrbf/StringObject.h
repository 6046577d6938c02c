#pragma once

#include <string>

namespace CommonUI::Nrbf {

/// A string object (UTF-8). Strings are objects of their own so that a graph can share one.
struct StringObject {
    std::string text;
};

} // namespace CommonUI::Nrbf
