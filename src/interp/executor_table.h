// The executor table: for every opcode, the function that carries out a
// code line of that opcode, filled from the statement table. Dispatch only
// looks the opcode up.
#pragma once

#include <array>

#include "interp/executor.h"
#include "loader/opcodes.h"

namespace voq {

class ExecutorTable {
 public:
  // Every row of the statement table that the build has; every other
  // opcode reports that it has no executor.
  ExecutorTable();

  // Makes `executor` run the opcode instead (tests put stand-ins here).
  // The small build runs only the statements it has: installing any other
  // opcode there is ignored.
  void install(Opcode op, Executor executor);

  Executor operator[](Opcode op) const { return table_[op]; }

  // Whether the small build dispatches the opcode; every other opcode is
  // passed over there without a message.
  static bool smallBuildDispatches(Opcode op);

 private:
  std::array<Executor, 256> table_{};
};

}  // namespace voq
