// The system commands that end the interpreter or start a load: `bye`,
// `load` and `run`. They act only through the shell state (or the exit),
// so a running program ends after the current line.
#pragma once

#include <cstdint>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;

void byeStatement(Interpreter& in, Opcode op, std::uint16_t operand);        // bye
void loadOrRunStatement(Interpreter& in, Opcode op, std::uint16_t operand);  // load, run

}  // namespace voq
