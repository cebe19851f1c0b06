// The sizes that the whole interpreter shares: how long a text may be,
// how long a line, a name, a screen row. Every buffer of a text is one
// of these types, so a size is written in one place only.
#pragma once

#include <cstddef>

namespace voq {

// The longest text a variable, an argument, a function result or a
// rendered statement holds, in characters; its buffer has room for the
// terminating NUL.
inline constexpr std::size_t kTextSize = 256;
using TextBuffer = char[kTextSize + 1];

}  // namespace voq
