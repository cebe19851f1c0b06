// `edit` [file]: starts the editor on a program file (the loaded program
// when no file is named) through the DOS word `ed`, then loads the
// program again.
#pragma once

#include <cstdint>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;

void editStatement(Interpreter& in, Opcode op, std::uint16_t operand);

}  // namespace voq
