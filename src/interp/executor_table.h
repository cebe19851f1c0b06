// The executor table: for every opcode, the function that carries out a
// code line of that opcode. Each statement family installs its executors
// here by opcode; dispatch only looks the opcode up.
#pragma once

#include <array>
#include <cstdint>

#include "loader/opcodes.h"

namespace voq {

class Interpreter;

// Runs one code line or typed statement. The top scanner context has been
// started on the line's argument text; `operand` is the line operand of
// the opcodes 85 to 98 (0 for every other opcode).
using Executor = void (*)(Interpreter& in, Opcode op, std::uint16_t operand);

class ExecutorTable {
 public:
  // `r` and `then` do nothing, `_Unknown` reports itself, every other
  // opcode has no executor yet.
  ExecutorTable();

  // Makes `executor` run the opcode. The small build runs only the
  // statements it has: installing any other opcode there is ignored.
  void install(Opcode op, Executor executor);

  Executor operator[](Opcode op) const { return table_[op]; }

  // Whether the small build dispatches the opcode; every other opcode is
  // passed over there without a message.
  static bool smallBuildDispatches(Opcode op);

 private:
  std::array<Executor, 256> table_{};
};

}  // namespace voq
