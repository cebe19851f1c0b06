// The file statements: `read`, `write`, `seek`, `rewind`, `close` and
// `killf`, each working on the user file table.
#pragma once

#include <cstdint>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;

// `read n[, $var]`: the next line of file n into the variable (escaped), or
// "End of file." / "File read error." when no line could be read.
void readStatement(Interpreter& in, Opcode op, std::uint16_t operand);
// `write n[, text]`: the rendered text and a line end; a text ending in a
// lone backslash leaves the line open for the next `write`.
void writeStatement(Interpreter& in, Opcode op, std::uint16_t operand);
// `seek n, line` or `seek n, offset, bytes|relbytes`.
void seekStatement(Interpreter& in, Opcode op, std::uint16_t operand);
// `rewind n`: back to the start of the file.
void rewindStatement(Interpreter& in, Opcode op, std::uint16_t operand);
// `close n`: frees the slot.
void closeStatement(Interpreter& in, Opcode op, std::uint16_t operand);
// `killf name`: deletes the file.
void killfStatement(Interpreter& in, Opcode op, std::uint16_t operand);

}  // namespace voq
