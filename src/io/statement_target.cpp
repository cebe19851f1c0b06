#include "io/statement_target.h"

#include "loader/keyword_table.h"
#include "shell/interpreter.h"

namespace voq {

namespace {

// The pending variable's entry, looked up through the hint the scanner
// kept with its token and copied: the statement may run code that changes
// the line before it stores the value.
void rememberEntry(Interpreter& in, SymbolHint* hint) {
  if (hint == nullptr) return;
  SymbolHint* kept = in.scanner.pendingHint();
  if (kept == nullptr) {
    *hint = SymbolHint{};
    return;
  }
  in.symbols.sylookup(in.scanner.top()->name, kept);
  *hint = *kept;
}

}  // namespace

Target readTarget(Interpreter& in, Opcode op, TargetName& name, SymbolHint* hint) {
  name[0] = '\0';
  switch (in.scanner.gettok()) {
    case token::kStrVariable:
      rememberEntry(in, hint);
      in.scanner.takename(name, sizeof name - 1);
      return Target::kString;
    case token::kNumVariable:
      rememberEntry(in, hint);
      in.scanner.takename(name, sizeof name - 1);
      return Target::kNumber;
    case token::kEndOfText:
      return Target::kNone;
    default:
      in.reporter.reportBadArgument(opcodeName(op), severity::kStop);
      return Target::kBad;
  }
}

void takeRestText(Interpreter& in, char* buffer, std::size_t size) {
  Scanner& scanner = in.scanner;
  scanner.resttext(buffer, size);
  ScanContext* context = scanner.top();
  if (context == nullptr || context->pending != token::kNone) return;
  while (*context->position != '\0') ++context->position;
  scanner.gettok();  // the end of the text
}

}  // namespace voq
