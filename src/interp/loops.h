// Loops and menus as blocks: `loop` (plain, counted with `times`, and the
// `loopwhile` form), `loopfor` with its loop variable, `exit`, `repeat` and
// the implicit `repeats` at the end of every pass. A counted loop keeps
// its passes, value and step in its flow entry; `exit` and `repeat` find
// their loop by walking down the flow-control stack.
#pragma once

#include <cstdint>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;

void openBlockStatement(Interpreter& in, Opcode op, std::uint16_t endLine);  // loop, menu
void countedLoopLine(Interpreter& in, Opcode op, std::uint16_t operand);     // _loopcount
void loopforStatement(Interpreter& in, Opcode op, std::uint16_t operand);    // loopfor
void loopVariableLine(Interpreter& in, Opcode op, std::uint16_t operand);    // _loopvar
void exitStatement(Interpreter& in, Opcode op, std::uint16_t operand);       // exit
void repeatStatement(Interpreter& in, Opcode op, std::uint16_t operand);     // repeat
void repeatsLine(Interpreter& in, Opcode op, std::uint16_t operand);         // repeats

// Finds the loop or menu `levels` levels down for `exit` or `repeat`
// (`repeats` counts as `repeat`), discarding the blocks above it, and
// gives the code line to continue at: its end line for `exit`, the start
// of its next pass for `repeat` (or its end line when a counted loop has
// no pass left). -1, after "Invalid exit/repeat", when no such level lies
// above the running procedure, or `levels` is 0 or less.
int loopunwind(Interpreter& in, int levels, Opcode op);

}  // namespace voq
