// The sizes that the whole interpreter shares: how long a text may be,
// how long a line, a name, a screen row. Every buffer of a text is one
// of these types, so a size is written in one place only.
#pragma once

#include <cstddef>

namespace voq {

// The longest text a variable, an argument, a function result, a quoted
// string or a rendered statement holds, in characters; its buffer has
// room for the terminating NUL.
inline constexpr std::size_t kTextSize = 256;
using TextBuffer = char[kTextSize + 1];

// A line of a program file or of the prompt, read into a buffer of this
// many bytes.
inline constexpr std::size_t kLineBufferSize = 256;

// Characters of a name after its sigil ('#', '$', '*', '.'); a longer
// name is cut. A name's buffer holds the sigil, the characters, the NUL
// and one spare byte.
inline constexpr int kNameLimit = 20;
inline constexpr std::size_t kNameSize = kNameLimit + 2;
using NameBuffer = char[kNameSize];

// The longest program file name that `load` and `run` take.
inline constexpr std::size_t kProgramNameLimit = 64;

// The screen the programs were written for.
inline constexpr int kScreenWidth = 80;
inline constexpr int kScreenLines = 25;

}  // namespace voq
