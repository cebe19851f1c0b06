// Evaluation: `*value`, `*isnumexp`, `*isnumber`, `*final_eval` and
// `*escape_symbols`.
#include "interp/builtin_functions.h"
#include "io/numparse.h"
#include "shell/interpreter.h"

namespace voq {

// The text evaluated as an expression; the evaluator's own warnings are
// shown, and a failing expression gives 0. Text after a complete
// expression is ignored.
std::int32_t builtinValue(Interpreter& in, BuiltinCall& call) {
  Scanner& scanner = in.scanner;
  if (!scanner.lxpush(call.text)) return 0;
  std::int32_t value = 0;
  if (!in.evaluator.numexp(value, severity::kWarning)) value = 0;
  scanner.lxpop();
  return value;
}

// 1 when the whole text is one valid expression. Nothing is reported: not
// the evaluator's messages, not a quote left open.
std::int32_t builtinIsnumexp(Interpreter& in, BuiltinCall& call) {
  Scanner& scanner = in.scanner;
  Reporter::Quiet quiet(in.reporter);
  bool quietQuotes = scanner.quietQuotes;
  scanner.quietQuotes = true;
  std::int32_t result = 0;
  if (scanner.lxpush(call.text)) {
    std::int32_t value = 0;
    result = in.evaluator.numexp(value, 0) && scanner.gettok() == token::kEndOfText ? 1 : 0;
    scanner.lxpop();
  }
  scanner.quietQuotes = quietQuotes;
  return result;
}

std::int32_t builtinIsnumber(Interpreter&, BuiltinCall& call) {
  std::int32_t value = 0;
  return numparse(call.text, value) == NumberReading::kNumber ? 1 : 0;
}

// The rendered text itself.
std::int32_t builtinFinalEval(Interpreter&, BuiltinCall&) { return 0; }

std::int32_t builtinEscapeSymbols(Interpreter& in, BuiltinCall& call) {
  in.strings.strescape(call.text, kTextSize);
  return 0;
}

}  // namespace voq
