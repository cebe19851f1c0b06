#include "interp/loops.h"

#include <cstdint>
#include <limits>

#include "expr/arithmetic.h"
#include "shell/interpreter.h"

namespace voq {

namespace {

// The kinds of entry that `exit` and `repeat` count as a level.
constexpr bool isLoopLevel(int kind) {
  return kind == opcode::kLoop || kind == opcode::kMenu || kind == opcode::kLoopfor;
}

// The passes of a counted loop through start, start + step, ... up to
// end. A start already past the end in the direction of the step gives
// no pass, and the distance is taken in full, so a range wider than the
// number type still counts right; more passes than the count holds are
// cut to the largest count.
std::int32_t passes(std::int32_t start, std::int32_t end, std::int32_t step) {
  std::int64_t distance = std::int64_t{end} - start;
  if (distance != 0 && (distance < 0) != (step < 0)) return 0;
  std::int64_t count = distance / step + 1;
  constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(count < kMost ? count : kMost);
}

// Makes the entry that `loop` pushed count its passes; each pass starts
// at the line after the one now running.
void makeCounted(Interpreter& in, std::int32_t count, std::int32_t value, std::int32_t step) {
  FlowEntry* entry = in.flow.top();
  if (entry == nullptr) return;
  entry->kind = opcode::kLoopfor;
  entry->first = in.shared.pc;
  entry->count = count;
  entry->value = value;
  entry->step = step;
}

// Leaves the loop just entered without running its body.
void skipLoop(Interpreter& in) {
  int target = loopunwind(in, 1, opcode::kExit);
  if (target >= 0) in.shared.pc = static_cast<std::uint16_t>(target);
}

}  // namespace

// `loop` and `menu`: each pass starts at the next line; the operand is
// the block's end line.
void openBlockStatement(Interpreter& in, Opcode op, std::uint16_t endLine) {
  in.flow.fcpush(op, in.shared.pc, endLine);
}

// 'loop <count> times'. The text after `times` is not looked at.
void countedLoopLine(Interpreter& in, Opcode, std::uint16_t) {
  std::int32_t count;
  if (!in.evaluator.numexp(count, severity::kStop) || !in.scanner.lxaccept(token::kTimes)) {
    in.reporter.reportBadArgument("loop <numexp> times", severity::kStop);
    return;
  }
  in.scanner.lxsettle();
  if (count > 0) {
    makeCounted(in, count, 0, 0);
  } else {
    skipLoop(in);
  }
}

// 'loopfor #var = start to end [step step]'. The variable gets the start
// value at once, so it holds it even when the body never runs. The text
// after the last expression is not looked at.
void loopforStatement(Interpreter& in, Opcode, std::uint16_t) {
  Scanner& scanner = in.scanner;
  Evaluator& evaluator = in.evaluator;
  char name[ScanContext::kNameSize];
  std::int32_t start;
  std::int32_t end;
  bool ok = scanner.gettok() == token::kNumVariable;
  if (ok) scanner.takename(name, sizeof name - 1);
  ok = ok && scanner.lxaccept(token::kEquals) && evaluator.numexp(start, severity::kStop) &&
       scanner.lxaccept(token::kTo) && evaluator.numexp(end, severity::kStop);
  if (!ok) {
    in.reporter.reportBadArgument("loop for", severity::kStop);
    return;
  }
  in.vars.setnum(name, start);

  std::int32_t step = 1;
  if (scanner.lxaccept(token::kStep)) {
    // A failing step has reported itself; no pass runs.
    if (!evaluator.numexp(step, severity::kStop)) {
      skipLoop(in);
      return;
    }
    // No count can be taken with a step of 0: an error, and no pass. A
    // step that was itself a division by 0 has said so already.
    if (step == 0) {
      if (in.shared.maxSeverity < severity::kStop) {
        in.reporter.report("Division, rem, or mod by 0", severity::kStop);
      }
      skipLoop(in);
      return;
    }
  }
  std::int32_t count = passes(start, end, step);
  if (count > 0) {
    makeCounted(in, count, start, step);
  } else {
    skipLoop(in);
  }
}

// At the top of every pass the loop variable takes the value kept in the
// loop's entry, whatever the body did to it.
void loopVariableLine(Interpreter& in, Opcode, std::uint16_t) {
  Scanner& scanner = in.scanner;
  if (scanner.gettok() != token::kNumVariable) return;
  char name[ScanContext::kNameSize];
  scanner.takename(name, sizeof name - 1);
  in.vars.setnum(name, in.flow.fcvalue());
}

namespace {

// 'exit|repeat [levels] [if [:] condition]'. Only a literal number gives
// the levels. The jump is made only when the whole line was sound.
void exitOrRepeat(Interpreter& in, Opcode op) {
  in.host.breakPoll();
  Scanner& scanner = in.scanner;
  Reporter& reporter = in.reporter;
  int levels = 1;
  if (scanner.gettok() == token::kNumber) {
    // Levels are a 16-bit count, as the statement always took them.
    levels = static_cast<std::int16_t>(static_cast<std::uint16_t>(in.evaluator.numval()));
    scanner.eattok();
  }
  bool acts = true;
  if (scanner.lxaccept(token::kIf)) {
    scanner.lxaccept(token::kColon);
    std::int32_t value;
    if (in.evaluator.numexp(value, severity::kStop)) {
      acts = value != 0;
    } else {
      reporter.reportBadArgument("exit/repeat if", severity::kStop);
      acts = false;
    }
  } else {
    scanner.lxaccept(token::kColon);
  }
  int target = -1;
  if (acts && in.shared.maxSeverity < severity::kStop) target = loopunwind(in, levels, op);
  scanner.lxend();
  if (target >= 0 && in.shared.maxSeverity < severity::kStop) {
    in.shared.pc = static_cast<std::uint16_t>(target);
  }
}

}  // namespace

void exitStatement(Interpreter& in, Opcode, std::uint16_t) { exitOrRepeat(in, opcode::kExit); }

void repeatStatement(Interpreter& in, Opcode, std::uint16_t) { exitOrRepeat(in, opcode::kRepeat); }

// The end of a pass: back to the start of the loop, or on to its end.
void repeatsLine(Interpreter& in, Opcode, std::uint16_t) {
  int target = loopunwind(in, 1, opcode::kRepeat);
  if (target >= 0) in.shared.pc = static_cast<std::uint16_t>(target);
  in.host.breakPoll();
}

int loopunwind(Interpreter& in, int levels, Opcode op) {
  FlowStack& flow = in.flow;
  FlowEntry* entry = flow.top();
  for (;;) {
    // Loops are never left across the running procedure's boundary.
    if (levels <= 0 || entry == nullptr || isProcedureKind(entry->kind) ||
        entry->kind == opcode::kNotyet) {
      in.reporter.report("Invalid exit/repeat", severity::kStop);
      return -1;
    }
    if (isLoopLevel(entry->kind) && --levels == 0) break;
    // If blocks and inner loops on the way are discarded.
    flow.fcpop();
    entry = flow.top();
  }
  // The target stays on the stack: its end line pops it.
  if (op == opcode::kExit) return entry->second;
  if (entry->kind == opcode::kLoopfor) {
    --entry->count;
    entry->value = arith::add(entry->value, entry->step);
    if (entry->count <= 0) return entry->second;
  }
  return entry->first;
}

}  // namespace voq
