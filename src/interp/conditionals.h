// The if chain and the ends of blocks: `if`, `elseif`, `endif` and the
// jump lines that the compiler places around them, and the end lines of
// loops and menus. Each block keeps its state in the flow entry that its
// opening line pushed.
#pragma once

#include <cstdint>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;

void ifStatement(Interpreter& in, Opcode op, std::uint16_t operand);            // if
void elseifStatement(Interpreter& in, Opcode op, std::uint16_t operand);        // elseif
void refendLine(Interpreter& in, Opcode op, std::uint16_t endifLine);           // _refend
void jumpIfFalseLine(Interpreter& in, Opcode op, std::uint16_t target);         // _jf
void jumpLine(Interpreter& in, Opcode op, std::uint16_t target);                // _jj
void jumpToEndifLine(Interpreter& in, Opcode op, std::uint16_t operand);        // _jendif
void endBlockStatement(Interpreter& in, Opcode op, std::uint16_t operand);      // endif, endloop, endmenu

}  // namespace voq
