#include "interp/conditionals.h"

#include <cstdint>

#include "shell/interpreter.h"

namespace voq {

namespace {

// The truth of the line's condition, 1 or 0; false after "Bad or missing
// argument in if/elseif" when it cannot be evaluated.
bool condition(Interpreter& in, std::uint16_t& truth) {
  std::int32_t value;
  if (!in.evaluator.numexp(value, severity::kStop)) {
    in.reporter.reportBadArgument("if/elseif", severity::kStop);
    return false;
  }
  truth = value != 0 ? 1 : 0;
  return true;
}

}  // namespace

// Opens the if block; its entry holds the truth of the condition that
// decides the branch now running.
void ifStatement(Interpreter& in, Opcode, std::uint16_t) {
  std::uint16_t truth;
  if (!condition(in, truth)) return;
  if (!in.flow.fcpush(opcode::kIf, truth, 0)) return;
  in.scanner.lxend();
}

// Reached only when every earlier branch was false: its truth replaces
// theirs.
void elseifStatement(Interpreter& in, Opcode, std::uint16_t) {
  std::uint16_t truth;
  if (!condition(in, truth)) return;
  in.flow.fcsetfirst(truth);
  in.scanner.lxend();
}

// Remembers the block's `endif` line, where a finished branch goes.
void refendLine(Interpreter& in, Opcode, std::uint16_t endifLine) {
  in.flow.fcsetsecond(endifLine);
}

// Passes a false branch by: on to the next alternative or the `endif`.
void jumpIfFalseLine(Interpreter& in, Opcode, std::uint16_t target) {
  if (in.flow.fcfirst() != 0) return;
  in.shared.pc = target;
  // Lets Ctrl-Break through in a program that only jumps.
  in.host.breakPoll();
}

void jumpLine(Interpreter& in, Opcode, std::uint16_t target) {
  in.shared.pc = target;
  in.host.breakPoll();
}

// The end of a branch that ran: on to the block's `endif`.
void jumpToEndifLine(Interpreter& in, Opcode, std::uint16_t) {
  in.shared.pc = in.flow.fcsecond();
}

// `endif`, `endloop` and `endmenu` close the block whose entry is on top.
void endBlockStatement(Interpreter& in, Opcode, std::uint16_t) {
  in.flow.fcpop();
}

}  // namespace voq
