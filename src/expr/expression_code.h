// Numeric expressions of a code line turned into a short list of steps for
// a value stack, once the line keeps its tokens. Only an expression that
// evaluating can never make say anything is turned into steps: numbers,
// numeric variables without a subscript, the arithmetic, relation and
// logic operators and parentheses, every part well formed. Running the
// steps gives up (and the expression is evaluated from its tokens, with
// every message) as soon as a variable is missing or a divisor is 0, so a
// message always comes from the same place.
//
// A sum whose terms are function calls (`*f(#n - 1) + *f(#n - 2)`) is kept
// as its terms: the calls are made through the call machinery, the other
// terms run as steps. A call cannot be made twice, so once one has run,
// anything unusual goes on from the tokens at the very point it was met
// (see Evaluator::keptCallValue).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vars/symbol_table.h"

namespace voq {

struct CachedToken;
struct TokenCache;

struct ExpressionStep {
  enum class Op : std::uint8_t {
    kPush,
    kAdd,
    kSubtract,
    kMultiply,
    kDivide,
    kModulo,
    kRemainder,
    kAnd,
    kOr,
    kEqual,
    kNotEqual,
    kLess,
    kLessEqual,
    kGreater,
    kGreaterEqual,
    kNegate,
    kNot,
    kEnd,
  };
  // Where a step's operand comes from: a push's value, or the right
  // operand of an operator (whose left one is on top of the stack).
  enum class Operand : std::uint8_t {
    kNone,      // negate, not and the end take none
    kStack,     // popped from the stack
    kNumber,    // `value`
    kVariable,  // the value of `variable`
  };
  Op op = Op::kEnd;
  Operand operand = Operand::kNone;
  // The step just before the kEnd: the value is ready once it has run,
  // so the run ends there without going round for the kEnd.
  bool last = false;
  // kNumber: the number; kEnd: the index of the token that ends the
  // expression (left pending, as the evaluator leaves it).
  std::int32_t value = 0;
  // kVariable: its kept token, whose name the lookup uses.
  CachedToken* variable = nullptr;
  // kVariable: the variable's entry while its bucket is unchanged, held
  // in the step itself so a run reaches the value in fewer hops.
  SymbolHint symbol;
};

// One term of the top-level sum of an expression that calls functions:
// a lone function call, or a term without one, run as steps.
struct CallTerm {
  std::uint16_t first = 0;  // the kept token it begins at
  std::uint16_t end = 0;    // the kept token after it
  bool subtract = false;    // joined to the terms before it by '-' (else '+'; the first by none)
  bool last = false;        // the expression ends after it
  std::int32_t steps = -1;  // a term without a call: where its steps begin; -1: a call
  // A call whose arguments are plain numeric ones: its entry in the
  // line's `sumCalls`; -1: the call reads them from the tokens.
  std::int32_t call = -1;
};

// The steps of the code line's expressions, one list after the other,
// and the terms of its expressions that call functions.
struct ExpressionSteps {
  // The most values the stack of one expression holds at a time.
  static constexpr int kMostDepth = 32;
  std::vector<ExpressionStep> steps;
  std::vector<CallTerm> callTerms;
};

// What the token at which an expression begins knows of its steps.
namespace expression {
inline constexpr std::int32_t kNotTried = -1;
inline constexpr std::int32_t kNotCompiled = -2;  // evaluated from its tokens
// At and below: a sum of terms that calls functions, whose first term is
// `callTerms[kCalls - value]`.
inline constexpr std::int32_t kCalls = -3;
inline constexpr bool callsFunctions(std::int32_t expression) { return expression <= kCalls; }
inline constexpr std::size_t firstCallTerm(std::int32_t expression) {
  return static_cast<std::size_t>(kCalls - expression);
}
}  // namespace expression

// Turns the expression that begins at token `start` of `cache` into steps
// appended to the cache's list; returns where they begin. An expression
// that calls functions, and is a sum of terms each of which is either a
// lone call or a term of steps, becomes a list of those terms instead
// (see expression::kCalls). Otherwise expression::kNotCompiled.
std::int32_t compileExpression(TokenCache& cache, std::size_t start);

}  // namespace voq
