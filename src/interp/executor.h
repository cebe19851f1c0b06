// What an executor is: the function that carries out one code line or
// typed statement of an opcode.
#pragma once

#include <cstdint>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;

// Runs one code line or typed statement. The top scanner context has been
// started on the line's argument text; `operand` is the line operand of
// the opcodes that carry a code-line index (0 for every other opcode).
using Executor = void (*)(Interpreter& in, Opcode op, std::uint16_t operand);

// `r` and `then`: nothing to do.
void noOperation(Interpreter& in, Opcode op, std::uint16_t operand);
// `_Unknown`: a line whose first word named neither a statement nor a
// procedure.
void unrecognizedStatement(Interpreter& in, Opcode op, std::uint16_t operand);

}  // namespace voq
