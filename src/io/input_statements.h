// The statements that give variables their values: `a` and `ah` accept a
// typed line, `as` a single key. Assignments (`c`, `cs`) are in
// io/assignment.h.
#pragma once

#include <cstdint>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;

void acceptStatement(Interpreter& in, Opcode op, std::uint16_t operand);      // a
void acceptHeldStatement(Interpreter& in, Opcode op, std::uint16_t operand);  // ah
void acceptKeyStatement(Interpreter& in, Opcode op, std::uint16_t operand);   // as

}  // namespace voq
