// The statements that type text and control the screen: `t`, `th`, `ts`,
// `tsh`, `cls`/`ch`, `cl`, `ce`, `ca` and `foot`, each a thin layer over
// the console operations.
#pragma once

#include <cstdint>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;

void typeStatement(Interpreter& in, Opcode op, std::uint16_t operand);              // t
void typeHeldStatement(Interpreter& in, Opcode op, std::uint16_t operand);          // th
void typeVerbatimStatement(Interpreter& in, Opcode op, std::uint16_t operand);      // ts
void typeVerbatimHeldStatement(Interpreter& in, Opcode op, std::uint16_t operand);  // tsh
void footStatement(Interpreter& in, Opcode op, std::uint16_t operand);              // foot
void cursorStatement(Interpreter& in, Opcode op, std::uint16_t operand);            // ca
void clearScreenStatement(Interpreter& in, Opcode op, std::uint16_t operand);       // ch, cls
void clearLineStatement(Interpreter& in, Opcode op, std::uint16_t operand);         // cl
void clearToScreenEndStatement(Interpreter& in, Opcode op, std::uint16_t operand);  // ce

}  // namespace voq
