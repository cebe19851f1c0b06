#include "interp/conditionals.h"

#include <cstdint>

#include "shell/interpreter.h"

namespace voq {

namespace {

enum class Condition { kBad, kTrue, kFalse };

// The truth of the line's condition; kBad after "Bad or missing argument in
// if/elseif" when it cannot be evaluated. `checked` is set when the whole
// line was the condition, run from its kept steps: no extra text to look for.
Condition condition(Interpreter& in, bool& checked) {
  std::int32_t value;
  checked = in.evaluator.keptLineValue(value);
  if (!checked && !in.evaluator.numexp(value, severity::kStop)) {
    in.reporter.reportBadArgument("if/elseif", severity::kStop);
    return Condition::kBad;
  }
  return value != 0 ? Condition::kTrue : Condition::kFalse;
}

// The line-operand line that follows the one running, when the run goes
// on to it and every line is not shown as it runs: taken at once by the
// caller, as its own run would, saving a dispatch. nullptr otherwise.
const CodeLine* followingLine(Interpreter& in, Opcode op) {
  if (in.shell.trace || in.shared.shellState != state::kRunning) return nullptr;
  const CodeLine& line = in.code.at(in.shared.pc);
  return line.opcode == op ? &line : nullptr;
}

// The `_jf` line after a condition, when it can be taken at once.
void takeJumpIfFalse(Interpreter& in) {
  const CodeLine* jump = followingLine(in, opcode::kJf);
  if (jump == nullptr) return;
  ++in.shared.pc;
  jumpIfFalseLine(in, jump->opcode, jump->line);
}

}  // namespace

// Opens the if block; its entry holds the truth of the condition that
// decides the branch now running. The `_refend` and `_jf` lines that follow
// it are taken at once.
void ifStatement(Interpreter& in, Opcode, std::uint16_t) {
  bool checked;
  Condition truth = condition(in, checked);
  if (truth == Condition::kBad) return;
  if (!in.flow.fcpush(opcode::kIf, truth == Condition::kTrue ? 1 : 0, 0)) return;
  if (!checked) in.scanner.lxend();
  const CodeLine* refend = followingLine(in, opcode::kRefend);
  if (refend == nullptr) return;
  ++in.shared.pc;
  refendLine(in, refend->opcode, refend->line);
  takeJumpIfFalse(in);
}

// Reached only when every earlier branch was false: its truth replaces
// theirs. The `_jf` line that follows it is taken at once.
void elseifStatement(Interpreter& in, Opcode, std::uint16_t) {
  bool checked;
  Condition truth = condition(in, checked);
  if (truth == Condition::kBad) return;
  in.flow.fcsetfirst(truth == Condition::kTrue ? 1 : 0);
  if (!checked) in.scanner.lxend();
  takeJumpIfFalse(in);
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

// The end of a branch that ran: on to the block's `endif`, which is taken
// at once.
void jumpToEndifLine(Interpreter& in, Opcode, std::uint16_t) {
  in.shared.pc = in.flow.fcsecond();
  const CodeLine* endif = followingLine(in, opcode::kEndif);
  if (endif == nullptr) return;
  ++in.shared.pc;
  endBlockStatement(in, endif->opcode, endif->line);
}

// `endif`, `endloop` and `endmenu` close the block whose entry is on top.
void endBlockStatement(Interpreter& in, Opcode, std::uint16_t) {
  in.flow.fcpop();
}

}  // namespace voq
