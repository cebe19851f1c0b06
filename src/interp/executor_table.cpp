/*
 * Builds the opcode-to-executor table from the statement rows. Every slot first gets an executor
 * that reports an internal error, so an opcode with no row still has a function to call. The small
 * build skips the rows it lacks, and install ignores those opcodes there.
 */
#include "interp/executor_table.h"

#include "interp/statements.h"
#include "shell/build_config.h"
#include "shell/interpreter.h"

namespace voq {

namespace {

constexpr int kNoExecutor = 211;

// An opcode that no statement family runs. The small build passes over
// it in silence.
void noExecutor(Interpreter& in, Opcode, std::uint16_t) {
  if constexpr (!build::kSmall) in.reporter.reportInternal(kNoExecutor, severity::kStop);
}

}  // namespace

void noOperation(Interpreter&, Opcode, std::uint16_t) {}

void unrecognizedStatement(Interpreter& in, Opcode op, std::uint16_t operand) {
  in.reporter.report("VOQ internal error: unrecognized command", severity::kStop);
  noExecutor(in, op, operand);
}

bool ExecutorTable::smallBuildDispatches(Opcode op) {
  for (const StatementRow& row : statementRows()) {
    if (row.opcode == op) return row.inSmallBuild;
  }
  return false;
}

ExecutorTable::ExecutorTable() {
  table_.fill(noExecutor);
  for (const StatementRow& row : statementRows()) {
    if (build::kSmall && !row.inSmallBuild) continue;
    if (row.executor != nullptr) table_[row.opcode] = row.executor;
  }
}

void ExecutorTable::install(Opcode op, Executor executor) {
  if (build::kSmall && !smallBuildDispatches(op)) return;
  // A null executor falls back to noExecutor, so dispatch never calls through null.
  table_[op] = executor != nullptr ? executor : noExecutor;
}

}  // namespace voq
