// Numeric expressions of a code line turned into a short list of steps for
// a value stack, once the line keeps its tokens. Only an expression that
// evaluating can never make say anything is turned into steps: numbers,
// numeric variables without a subscript, the arithmetic, relation and
// logic operators and parentheses, every part well formed. Running the
// steps gives up (and the expression is evaluated from its tokens, with
// every message) as soon as a variable is missing or a divisor is 0, so a
// message always comes from the same place.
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
  // kNumber: the number; kEnd: the index of the token that ends the
  // expression (left pending, as the evaluator leaves it).
  std::int32_t value = 0;
  // kVariable: its kept token, whose name the lookup uses.
  CachedToken* variable = nullptr;
  // kVariable: the variable's entry while its bucket is unchanged, held
  // in the step itself so a run reaches the value in fewer hops.
  SymbolHint symbol;
};

// The steps of the code line's expressions, one list after the other.
struct ExpressionSteps {
  // The most values the stack of one expression holds at a time.
  static constexpr int kMostDepth = 32;
  std::vector<ExpressionStep> steps;
};

// What the token at which an expression begins knows of its steps.
namespace expression {
inline constexpr std::int32_t kNotTried = -1;
inline constexpr std::int32_t kNotCompiled = -2;  // evaluated from its tokens
}  // namespace expression

// Turns the expression that begins at token `start` of `cache` into steps
// appended to the cache's list; returns where they begin, or
// expression::kNotCompiled.
std::int32_t compileExpression(TokenCache& cache, std::size_t start);

}  // namespace voq
