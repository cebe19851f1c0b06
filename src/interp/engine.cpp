#include "interp/engine.h"

#include "base/shared_state.h"
#include "expr/scanner.h"
#include "interp/flow_stack.h"
#include "loader/code_array.h"
#include "platform/host.h"
#include "shell/build_config.h"
#include "shell/reporter.h"
#include "shell/shell.h"
#include "vars/string_store.h"
#include "vars/symbol_table.h"

namespace voq {

void Engine::dispatch(Opcode op, const char* text, std::uint16_t operand) {
  if constexpr (!build::kSmall) {
    if (shell_.trace) traceStep(op, text, operand);
  }
  // Lines with a line operand have no text for the scanner.
  scanner_.lxbegin(hasLineOperand(op) || text == nullptr ? "" : text);
  executors_[op](executorContext_, op, operand);
}

void Engine::runLineTraced(const CodeLine& line, int index) {
  Opcode op = line.opcode;
  if (hasLineOperand(op) || line.text == nullptr) {
    dispatch(op, line.text, line.line);
    return;
  }
  std::uint32_t edits = code_.edits();
  if constexpr (!build::kSmall) traceStep(op, line.text, line.line);
  // What the trace stop did may have changed the code: then nothing is kept.
  if (edits != code_.edits()) {
    scanner_.lxbegin(line.text);
  } else {
    scanner_.lxbegin(line.text, line.tokens.get(), TokenHome{index, edits});
  }
  executors_[op](executorContext_, op, line.line);
}

// The scanner and the shell come from the run's loop, which holds them
// in registers across the executors' calls.
inline void Engine::runLine(const CodeLine& line, int index, Scanner& scanner, const Shell& shell) {
  if constexpr (!build::kSmall) {
    if (shell.trace) [[unlikely]] {
      runLineTraced(line, index);
      return;
    }
  }
  Opcode op = line.opcode;
  // Lines with a line operand have no text for the scanner.
  if (hasLineOperand(op) || line.text == nullptr) {
    scanner.lxbegin("");
  } else {
    scanner.lxbegin(line.text, line.tokens.get(), TokenHome{index, code_.edits()});
  }
  executors_[op](executorContext_, op, line.line);
}

bool Engine::tracing() const { return !build::kSmall && shell_.trace; }

std::int32_t Engine::runProcedure(int kind, int firstLine, HeaderBinding* binding) {
  if (shared_.maxSeverity >= severity::kStop) {
    shared_.shellState = state::kAbort;
    return shared_.functionResult;
  }
  ++shared_.callDepth;
  if (!scanner_.lxpush()) {
    --shared_.callDepth;
    return shared_.functionResult;
  }
  std::uint16_t savedPc = shared_.pc;
  if (!flow_.fcpush(kind, 0, 0)) {
    scanner_.lxpop();
    --shared_.callDepth;
    return shared_.functionResult;
  }
  shared_.pc = static_cast<std::uint16_t>(firstLine);
  std::int16_t savedState = shared_.shellState;
  shared_.shellState = state::kRunning;
  // A function reference in a text may have started this run: its
  // statements expand their texts afresh.
  StringStore::Nesting outerExpansions = strings_.setAsideExpansions();
  if (binding != nullptr) {
    binding->bindHeader();
    shared_.pc = static_cast<std::uint16_t>(firstLine + 1);
  }

  const CodeArray& code = code_;
  SharedState& shared = shared_;
  Scanner& scanner = scanner_;
  const Shell& shell = shell_;
  while (shared.shellState == state::kRunning) {
    // Ctrl-C ends the interpreter even in a program that never reads
    // the keyboard.
    host_.breakPoll();
    // A program whose load was stopped may lack its closing lines: running
    // off the end of the code returns like its end line would.
    if (shared.pc >= code.count()) {
      shared.shellState = state::kReturned;
      break;
    }
    int index = shared.pc++;
    runLine(code.at(index), index, scanner, shell);
  }

  // Parameters and locals go with their run; at depth 0 they stay.
  if (shared_.callDepth > 0) symbols_.sypoplocals(shared_.callDepth);
  flow_.fcunwind();
  strings_.resumeExpansions(outerExpansions);
  shared_.pc = savedPc;
  scanner_.lxpop();
  // Any other state (the prompt after an error, a load) ends every
  // enclosing run in turn.
  if (shared_.shellState == state::kReturned) shared_.shellState = savedState;
  --shared_.callDepth;
  return shared_.functionResult;
}

void Engine::runEntryPoint(int firstLine) {
  if (firstLine == 0) return;
  flow_.fcreset();
  shared_.callDepth = -1;
  runProcedure(opcode::kProc, firstLine);
}

}  // namespace voq
