// The debugger of the large build: a menu for looking at the loaded
// program's code lines and at the symbol table. It reads both and changes
// neither, so a run stopped at a trace stop goes on unchanged when the
// user leaves it.
#pragma once

#include <cstdint>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;

// Shows the debug menu until the user answers `q` (or the input ends).
void debugMenu(Interpreter& in);

// The `debug` statement: opens the debug menu.
void debugStatement(Interpreter& in, Opcode op, std::uint16_t operand);

}  // namespace voq
