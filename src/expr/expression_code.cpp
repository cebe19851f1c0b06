#include "expr/expression_code.h"

#include "expr/arithmetic.h"
#include "expr/token_cache.h"
#include "expr/tokens.h"

namespace voq {

namespace {

using Op = ExpressionStep::Op;
using Operand = ExpressionStep::Operand;

// Follows the evaluator's grammar over the kept tokens: the steps come out
// in the order the evaluator computes, and the expression ends at the
// token the evaluator would leave pending. Anything the evaluator could
// report, or that the kept tokens do not settle (a function's kind, a
// quoted string, a subscript, a token the statement did not reach by
// reading on from the one before), makes the expression stay uncompiled.
class StepCompiler {
 public:
  StepCompiler(TokenCache& cache, std::size_t start)
      : cache_(cache), steps_(cache.expressions.steps), start_(start), at_(start) {}

  std::int32_t compile() {
    std::size_t first = steps_.size();
    expression();
    if (!failed_ && depth_ == 1 && most_ <= ExpressionSteps::kMostDepth) {
      emit(Op::kEnd, Operand::kNone, static_cast<std::int32_t>(at_));
      return static_cast<std::int32_t>(first);
    }
    steps_.resize(first);
    return expression::kNotCompiled;
  }

 private:
  // The code of the next token as the evaluator would find it pending,
  // or kNone when the kept tokens cannot tell.
  token::Code peek() {
    if (failed_ || at_ >= cache_.count) return fail();
    const CachedToken& kept = cache_.tokens[at_];
    if (at_ > start_ && kept.from != cache_.tokens[at_ - 1].end) return fail();
    // A function's kind comes from its label at each run: no operator.
    if (kept.function) return token::kNone;
    return kept.code;
  }
  token::Code fail() {
    failed_ = true;
    return token::kNone;
  }
  // Takes the next token into the expression.
  const CachedToken& take() {
    CachedToken& kept = cache_.tokens[at_++];
    if (kept.rescan || kept.function) failed_ = true;
    return kept;
  }
  void emit(Op op, Operand operand, std::int32_t value = 0, CachedToken* variable = nullptr) {
    steps_.push_back(ExpressionStep{op, operand, value, variable, SymbolHint{}});
  }
  void push(Operand operand, std::int32_t value, CachedToken* variable) {
    emit(Op::kPush, operand, value, variable);
    if (++depth_ > most_) most_ = depth_;
  }
  // An operator whose right operand is compiled into the steps from
  // `right` on: a lone number or variable there becomes the operator's
  // own operand, saving a step.
  void binary(Op op, std::size_t right) {
    --depth_;
    if (steps_.size() == right + 1 && steps_.back().op == Op::kPush) {
      ExpressionStep& operand = steps_.back();
      operand.op = op;
      return;
    }
    emit(op, Operand::kStack);
  }

  void expression() {
    conjunction();
    while (peek() == token::kOr) {
      take();
      std::size_t right = steps_.size();
      conjunction();
      binary(Op::kOr, right);
    }
  }
  void conjunction() {
    relation();
    while (peek() == token::kAnd) {
      take();
      std::size_t right = steps_.size();
      relation();
      binary(Op::kAnd, right);
    }
  }
  void relation() {
    if (token::isStringOperand(peek())) fail();
    sum();
    token::Code relop = peek();
    if (!token::isRelop(relop)) return;
    take();
    std::size_t right = steps_.size();
    sum();
    switch (relop) {
      case token::kEquals:
      case token::kDoubleEquals: binary(Op::kEqual, right); break;
      case token::kNotEqual: binary(Op::kNotEqual, right); break;
      case token::kLess: binary(Op::kLess, right); break;
      case token::kLessEqual: binary(Op::kLessEqual, right); break;
      case token::kGreater: binary(Op::kGreater, right); break;
      default: binary(Op::kGreaterEqual, right); break;
    }
  }
  void sum() {
    term();
    for (;;) {
      token::Code op = peek();
      if (op != token::kPlus && op != token::kMinus) return;
      take();
      std::size_t right = steps_.size();
      term();
      binary(op == token::kPlus ? Op::kAdd : Op::kSubtract, right);
    }
  }
  void term() {
    factor();
    for (;;) {
      token::Code op = peek();
      Op step;
      switch (op) {
        case token::kMultiply: step = Op::kMultiply; break;
        case token::kDivide: step = Op::kDivide; break;
        case token::kMod: step = Op::kModulo; break;
        case token::kRem: step = Op::kRemainder; break;
        default: return;
      }
      take();
      std::size_t right = steps_.size();
      factor();
      binary(step, right);
    }
  }
  void factor() {
    bool negative = false;
    for (;;) {
      token::Code sign = peek();
      if (sign != token::kPlus && sign != token::kMinus) break;
      take();
      if (sign == token::kMinus) negative = !negative;
    }
    primary();
    if (negative) emit(Op::kNegate, Operand::kNone);
  }
  void primary() {
    switch (peek()) {
      case token::kNot:
        take();
        factor();
        emit(Op::kNot, Operand::kNone);
        return;
      case token::kLeftParen:
        take();
        expression();
        if (peek() != token::kRightParen) {
          fail();
          return;
        }
        take();
        return;
      case token::kNumber: {
        const CachedToken& kept = take();
        push(Operand::kNumber, kept.value, nullptr);
        return;
      }
      case token::kNumVariable: {
        CachedToken* kept = &cache_.tokens[at_];
        take();
        push(Operand::kVariable, 0, kept);
        return;
      }
      default:
        fail();
        return;
    }
  }

  TokenCache& cache_;
  std::vector<ExpressionStep>& steps_;
  std::size_t start_;
  std::size_t at_;
  bool failed_ = false;
  int depth_ = 0;
  int most_ = 0;
};

}  // namespace

std::int32_t compileExpression(TokenCache& cache, std::size_t start) {
  return StepCompiler(cache, start).compile();
}

}  // namespace voq
