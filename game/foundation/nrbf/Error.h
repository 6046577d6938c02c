#pragma once

#include <cstddef>
#include <string>

namespace CommonUI::Nrbf {

enum class ErrorCode {
    /// The bytes are not a stream this reader understands (damaged, truncated, foreign).
    Malformed,
    /// A well-formed stream whose root is not the type asked for.
    WrongType,
    /// The graph given to the writer cannot be written.
    InvalidGraph,
};

struct Error {
    ErrorCode code = ErrorCode::Malformed;
    /// Byte offset in the stream where the problem was found (0 for writer errors).
    std::size_t offset = 0;
    /// Human-readable, already names the offset for stream errors.
    std::string message;
};

} // namespace CommonUI::Nrbf
