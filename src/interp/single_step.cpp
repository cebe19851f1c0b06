// The single-step trace. It lives apart from dispatch so that its buffers
// never add to the stack frame of every nested procedure run.
#include <cstdio>

#include "interp/engine.h"
#include "base/limits.h"
#include "base/shared_state.h"
#include "io/console.h"
#include "loader/keyword_table.h"
#include "platform/host.h"
#include "vars/variables.h"

namespace voq {

void Engine::traceStep(Opcode op, const char* text, std::uint16_t operand) {
  if (vars_.getnum("#sstep") == 0) return;
  Console& console = console_;
  int row = 0;
  int column = 0;
  console.curread(row, column);
  console.curmove(console.scrlines, 1);
  console.eolclear();

  // The number is the line being run: for a typed statement, whatever the
  // program counter last held.
  int number = static_cast<std::int16_t>(shared_.pc - 1);
  char line[4 + 1 + 11 + 1 + kTextSize + 1];
  if (hasLineOperand(op)) {
    std::snprintf(line, sizeof line, "%04d %11.11s %04d", number, opcodeName(op),
                  static_cast<int>(operand));
  } else {
    std::snprintf(line, sizeof line, "%04d %11.11s %s", number, opcodeName(op),
                  text != nullptr ? text : "");
  }
  // Straight to standard output: the trace line is not a paged line.
  host_.write(line);
  console.curmove(row, column);

  switch (host_.readKey()) {
    case 'd':
      if (debugMenu_ != nullptr) debugMenu_(executorContext_);
      break;
    case 'h':
      console.curmove(1, 1);
      break;
    case 'c':
      console.scrclear();
      break;
    case 't':
      vars_.setnum("#sstep", 0);
      break;
    default:
      break;
  }
}

}  // namespace voq
