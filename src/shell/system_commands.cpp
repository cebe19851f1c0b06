#include "shell/system_commands.h"

#include <cstdint>

#include "base/limits.h"
#include "shell/interpreter.h"

namespace voq {

// `bye` [status]: a value that cannot be evaluated, or none, is status 0;
// the host keeps the low 8 bits, as DOS did.
void byeStatement(Interpreter& in, Opcode, std::uint16_t) {
  std::int32_t status = 0;
  if (!in.evaluator.numexp(status, 0)) status = 0;
  in.host.exitProcess(static_cast<int>(static_cast<std::uint32_t>(status) & 0xFF));
}

namespace {

bool blank(const char* text) {
  for (; *text; ++text) {
    if (*text != ' ' && *text != '\t') return false;
  }
  return true;
}

// `load` [name] and `run` [name]: the rendered name becomes the program
// file and the shell loads next; `run` without a name runs the program
// already loaded.
}  // namespace

void loadOrRunStatement(Interpreter& in, Opcode op, std::uint16_t) {
  char name[kProgramNameLimit + 1];
  in.scanner.resttext(name, kProgramNameLimit);
  in.strings.strrender(name, kProgramNameLimit);
  if (op == opcode::kRun && blank(name)) {
    in.shared.shellState = state::kRun;
    return;
  }
  in.shell.programFile = name;
  in.shared.shellState = op == opcode::kRun ? state::kLoadAndRun : state::kLoad;
}

}  // namespace voq
