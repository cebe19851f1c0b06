#include "interp/engine.h"

#include "shell/build_config.h"
#include "shell/interpreter.h"

namespace voq {

void Engine::dispatch(Opcode op, const char* text, std::uint16_t operand) {
  if constexpr (!build::kSmall) {
    if (in_.shell.trace) traceStep(op, text, operand);
  }
  // Lines with a line operand have no text for the scanner.
  in_.scanner.lxbegin(hasLineOperand(op) || text == nullptr ? "" : text);
  executors_[op](in_, op, operand);
}

std::int32_t Engine::runProcedure(int kind, int firstLine) {
  Shell& shell = in_.shell;
  if (in_.reporter.maxSeverity >= severity::kStop) {
    shell.state = state::kAbort;
    return functionResult;
  }
  ++callDepth;
  if (!in_.scanner.lxpush()) {
    --callDepth;
    return functionResult;
  }
  std::uint16_t savedPc = pc;
  if (!in_.flow.fcpush(kind, 0, 0)) {
    in_.scanner.lxpop();
    --callDepth;
    return functionResult;
  }
  pc = static_cast<std::uint16_t>(firstLine);
  std::int16_t savedState = shell.state;
  shell.state = state::kRunning;

  const CodeArray& code = in_.code;
  while (shell.state == state::kRunning) {
    // Ctrl-C ends the interpreter even in a program that never reads
    // the keyboard.
    in_.host.breakPoll();
    // A program whose load was stopped may lack its closing lines: running
    // off the end of the code returns like its end line would.
    if (pc >= code.count()) {
      shell.state = state::kReturned;
      break;
    }
    const CodeLine& line = code.at(pc++);
    dispatch(line.opcode, line.text, line.line);
  }

  // Parameters and locals go with their run; at depth 0 they stay.
  if (callDepth > 0) in_.symbols.sypop('v', callDepth);
  in_.flow.fcunwind();
  pc = savedPc;
  in_.scanner.lxpop();
  // Any other state (the prompt after an error, a load) ends every
  // enclosing run in turn.
  if (shell.state == state::kReturned) shell.state = savedState;
  --callDepth;
  return functionResult;
}

void Engine::runEntryPoint(int firstLine) {
  if (firstLine == 0) return;
  in_.flow.fcreset();
  callDepth = -1;
  runProcedure(opcode::kProc, firstLine);
}

}  // namespace voq
