#include "io/statement_target.h"

#include "loader/keyword_table.h"
#include "shell/interpreter.h"

namespace voq {

Target readTarget(Interpreter& in, Opcode op, TargetName& name) {
  name[0] = '\0';
  switch (in.scanner.gettok()) {
    case token::kStrVariable:
      in.scanner.takename(name, sizeof name - 1);
      return Target::kString;
    case token::kNumVariable:
      in.scanner.takename(name, sizeof name - 1);
      return Target::kNumber;
    case token::kEndOfText:
      return Target::kNone;
    default:
      in.reporter.reportBadArgument(opcodeName(op), severity::kStop);
      return Target::kBad;
  }
}

}  // namespace voq
