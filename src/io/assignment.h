// `c` and `cs`: assignment of a value to a variable. A string value is the
// text after the '=' (`c` replaces its references now, `cs` each time the
// variable is used); a number comes from an expression or an operator.
#pragma once

#include <cstdint>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;

// The executor of opcodes 6 (`c`) and 11 (`cs`).
void assign(Interpreter& in, Opcode op, std::uint16_t operand);

}  // namespace voq
