// Variable save files: `vsave` writes every global variable to a text
// file, `vrestore` assigns the variables a file lists, and `vnew` removes
// variables. One line per variable:
//
//   \name value        a string (escaped form, control and high
//                      characters as a backslash and three octal digits)
//   \name# -42         a number
//   ! text  or  text   a comment (first character '!' or a blank)
//   \#...              ignored
#pragma once

#include <cstddef>
#include <cstdint>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;

// Writes every control character (1 to 31 and 127) and every character of
// 128 to 254 of the text in `buffer` (a buffer of `size` characters) as a
// backslash and its code in three octal digits; 255 stays as it is. A
// result longer than the size is cut ("Expanded string too long...
// truncated."), never in the middle of an escape.
void octencode(Interpreter& in, char* buffer, std::size_t size);

// Replaces every backslash followed by three decimal digits d1 d2 d3 by
// the character (64 d1 + 8 d2 + d3) mod 256, in place.
void octdecode(char* text);

// The longest line `vrestore` reads as one line; a longer one goes on as
// the next.
inline constexpr int kSaveFileLine = 284;

void vsaveStatement(Interpreter& in, Opcode op, std::uint16_t operand);
void vrestoreStatement(Interpreter& in, Opcode op, std::uint16_t operand);
void vnewStatement(Interpreter& in, Opcode op, std::uint16_t operand);

}  // namespace voq
