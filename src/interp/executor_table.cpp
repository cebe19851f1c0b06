#include "interp/executor_table.h"

#include "shell/build_config.h"
#include "shell/interpreter.h"

namespace voq {

namespace {

constexpr int kNoExecutor = 211;

void doNothing(Interpreter&, Opcode, std::uint16_t) {}

// An opcode that no statement family runs. The small build passes over
// it in silence.
void noExecutor(Interpreter& in, Opcode, std::uint16_t) {
  if constexpr (!build::kSmall) in.reporter.reportInternal(kNoExecutor, severity::kStop);
}

// A line whose first word named neither a statement nor a procedure.
void unrecognized(Interpreter& in, Opcode op, std::uint16_t operand) {
  in.reporter.report("VOQ internal error: unrecognized command", severity::kStop);
  noExecutor(in, op, operand);
}

constexpr Opcode kSmallBuildOpcodes[] = {
    2,  3,  6,  11,                      // input and assignment
    32, 33, 34,                          // external programs
    4,  17, 23, 67,                      // system commands
    12, 16, 21, 22, 24, 31,              // user files
    72, 76, 85, 87, 88, 93, 94, 95, 96,  // conditionals
    68, 69, 70, 74, 80, 90, 91, 98,      // loops
    92,                                  // menus
    8,  61, 77, 79, 81, 82, 86, 89,      // procedures
    28, 29, 7,  9,  10, 13, 25, 27,      // screen statements
    65, 83,
};

}  // namespace

bool ExecutorTable::smallBuildDispatches(Opcode op) {
  for (Opcode listed : kSmallBuildOpcodes) {
    if (listed == op) return true;
  }
  return false;
}

ExecutorTable::ExecutorTable() {
  table_.fill(noExecutor);
  table_[opcode::kR] = doNothing;
  table_[opcode::kThen] = doNothing;
  table_[opcode::kUnknown] = unrecognized;
}

void ExecutorTable::install(Opcode op, Executor executor) {
  if (build::kSmall && !smallBuildDispatches(op)) return;
  table_[op] = executor != nullptr ? executor : noExecutor;
}

}  // namespace voq
