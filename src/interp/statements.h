// The statement table: one row per opcode, naming the executor that runs
// its code lines and whether the small build has the statement. The
// executors are declared in the headers of their families. To find what
// runs a keyword, search this table for its opcode constant.
#pragma once

#include <span>

#include "interp/executor.h"
#include "loader/opcodes.h"

namespace voq {

struct StatementRow {
  Opcode opcode;
  // nullptr: no executor yet (internal error 211 in the large build).
  Executor executor;
  // The small build passes over every other opcode in silence.
  bool inSmallBuild;
};

std::span<const StatementRow> statementRows();

}  // namespace voq
