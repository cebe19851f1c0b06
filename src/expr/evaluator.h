// The expression evaluator: numeric expressions and string comparisons,
// evaluated by recursive descent straight from the scanner's tokens. Every
// value is a signed 32-bit number; addition, subtraction, multiplication
// and negation keep the low 32 bits. Evaluating allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/limits.h"
#include "expr/expression_code.h"

namespace voq {

class Reporter;
class Scanner;
class StringStore;
class SymbolTable;
class Variables;
class Preprocessor;
class Matcher;
struct TokenCache;
struct KeptCall;

// How an expression calls a function: the procedure machinery provides it.
class ExpressionCalls {
 public:
  virtual ~ExpressionCalls() = default;
  // Calls the function named by the pending token with the argument list
  // that follows, consuming both, and returns the function result.
  virtual std::int32_t callInExpression() = 0;
  // The text left by the last function that returned (escaped form).
  virtual const char* stringResult() const = 0;
  // For a call in a kept sum of calls, laid out as `call` describes: the
  // values of its plain numeric arguments, when each evaluates without a
  // word to say and the list fits the memory budget; false otherwise
  // (nothing has changed then). Without such calls, always false.
  virtual bool keptArguments(TokenCache&, const KeptCall&, std::int32_t*) { return false; }
  // Then the call of the program's function whose header is code line
  // `line`, named by kept token `name`, with those values, as a call from
  // an expression makes it; the scanner is left as that call leaves it.
  // `call` is read before the function runs, not after.
  virtual std::int32_t callKeptFunction(std::size_t, int, const KeptCall&, const std::int32_t*) { return 0; }
};

class Evaluator {
 public:
  static constexpr std::size_t kStringSize = kTextSize;  // strval's buffer holds 257 bytes

  Evaluator(Reporter& reporter, Scanner& scanner, StringStore& strings, SymbolTable& symbols,
            Variables& vars, Preprocessor& preprocessor, Matcher& matcher)
      : reporter_(reporter), scanner_(scanner), strings_(strings), symbols_(symbols), vars_(vars),
        preprocessor_(preprocessor), matcher_(matcher) {}

  // Evaluates one complete expression from the pending or next token and
  // leaves the first token that cannot continue it pending. With `sev`
  // above 0 the evaluator reports its errors (some at `sev`, some at 135);
  // with 0 or less it reports nothing. False on failure; `result` is then
  // not to be used.
  bool numexp(std::int32_t& result, int sev);
  // The string value of the pending token into `out` (257 bytes): a quoted
  // string as scanned, a string variable's value, a string function's
  // result. Consumes only a function call.
  void strval(char* out);
  // The value of the pending number or numeric variable; not consumed.
  std::int32_t numval();

  // The value of the expression that begins at kept token `start`, when
  // it runs as steps without a word to say; `end` receives the index of
  // the token after it. False otherwise (nothing has changed then), and
  // the expression is to be evaluated from its tokens.
  bool keptValue(TokenCache& cache, std::size_t start, std::int32_t& result, std::size_t& end);
  // The value of a code line that is one numeric expression from its first
  // kept token to its end, when it runs as steps: nothing is read from the
  // scanner then, and nothing is left to check. False otherwise (nothing
  // has changed then): the caller evaluates from the scanner as usual.
  bool keptLineValue(std::int32_t& result);
  // The same for the numeric expression a kept line begins with, however
  // the line goes on: its tokens, with the index of the token after the
  // expression in `end`; nullptr (nothing read or changed) otherwise.
  TokenCache* keptLeadingValue(std::int32_t& result, std::size_t& end);

  // Whether string comparisons and patterns compare exactly: the
  // `no_case_map` pragma or a nonzero `#case`.
  bool exactCase() const;

  // Evaluates the subscript whose text begins just after its '[', in a
  // nested context over a copy of the text; see SubscriptEvaluator.
  bool subscript(const char* text, std::int32_t& value, std::size_t& consumed);

  void setCalls(ExpressionCalls* calls) { calls_ = calls; }

 private:
  // The grammar levels between an expression and a term, and the factor,
  // are built into their callers: an operand reaches its value through
  // three calls instead of seven.
  bool expression(std::int32_t& result, int sev);
  [[gnu::always_inline]] inline bool conjunction(std::int32_t& result, int sev);
  [[gnu::always_inline]] inline bool relation(std::int32_t& result, int sev);
  bool stringRelation(std::int32_t& result, int sev);
  // A kept `$name relop "text"` whose variable exists and whose value
  // expands to itself, compared in place; false, with nothing read, for
  // anything else.
  bool keptStringRelation(std::int32_t& result);
  [[gnu::always_inline]] inline bool sum(std::int32_t& result, int sev);
  bool term(std::int32_t& result, int sev);
  // The parts of those levels after their first operand, which is
  // `result`: the loops and the relation's second sum.
  [[gnu::always_inline]] inline bool expressionRest(std::int32_t& result, int sev);
  [[gnu::always_inline]] inline bool conjunctionRest(std::int32_t& result, int sev);
  [[gnu::always_inline]] inline bool relationRest(std::int32_t& result, int sev);
  [[gnu::always_inline]] inline bool sumRest(std::int32_t& result, int sev);
  [[gnu::always_inline]] inline bool termRest(std::int32_t& result, int sev);

  // A kept expression that calls functions (see CallTerm), run term by
  // term: not run at all (nothing has changed then), or run to its end,
  // with the value or failing as evaluating from the tokens would.
  enum class CallRun { kNotRun, kDone, kFailed };
  [[gnu::noinline]] CallRun keptCallValue(TokenCache& cache, std::size_t start, std::int32_t& result,
                                          int sev);
  // The values of the plain arguments of the kept call `sumCalls[call]`,
  // read through a copy of its layout: evaluating them may make steps and
  // layouts for other expressions of the line, which moves the list.
  [[gnu::noinline]] bool keptCallArguments(TokenCache& cache, std::size_t call, std::int32_t* values);
  // The steps from `first` on, as `keptValue` runs them; the same out of
  // line for the terms of a sum that calls functions, whose frame is then
  // not on the native stack during the calls.
  [[gnu::always_inline]] inline bool runSteps(std::size_t first, ExpressionSteps& code,
                                              std::int32_t& result, std::size_t& end);
  [[gnu::noinline]] bool termSteps(std::size_t first, ExpressionSteps& code, std::int32_t& result);
  // Goes on from the tokens inside the top-level sum of an expression, as
  // evaluating from its tokens would at that point: with the term that
  // `term` joins to `sum` still to read, or with its first factor read as
  // `factor`.
  [[gnu::noinline]] bool sumFromTerm(std::int32_t& result, std::int32_t sum, bool subtract, int sev);
  [[gnu::noinline]] bool sumAfterFactor(std::int32_t& result, bool joined, std::int32_t sum,
                                        bool subtract, std::int32_t factor, int sev);
  // The top-level sum is `result`: the rest of the expression.
  bool finishSum(std::int32_t& result, int sev);
  [[gnu::always_inline]] inline bool factor(std::int32_t& result, int sev);
  bool primary(std::int32_t& result, int sev);
  std::int32_t callFunction();
  // Copies a string operand and consumes it.
  void takeStringOperand(char* out);

  Reporter& reporter_;
  Scanner& scanner_;
  StringStore& strings_;
  SymbolTable& symbols_;
  Variables& vars_;
  Preprocessor& preprocessor_;
  Matcher& matcher_;
  ExpressionCalls* calls_ = nullptr;
  // `#case`'s entry, remembered while its bucket is unchanged: every
  // string comparison reads it.
  mutable SymbolHint caseHint_;
};

}  // namespace voq
