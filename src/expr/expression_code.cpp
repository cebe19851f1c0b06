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
    return finish(first);
  }
  // One term, from the start to the first token that does not go on with
  // it (a term of a sum that calls functions).
  std::int32_t compileTerm() {
    std::size_t first = steps_.size();
    term();
    return finish(first);
  }

 private:
  std::int32_t finish(std::size_t first) {
    if (!failed_ && depth_ == 1 && most_ <= ExpressionSteps::kMostDepth) {
      steps_.back().last = true;
      emit(Op::kEnd, Operand::kNone, static_cast<std::int32_t>(at_));
      return static_cast<std::int32_t>(first);
    }
    steps_.resize(first);
    return expression::kNotCompiled;
  }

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
    steps_.push_back(ExpressionStep{op, operand, false, value, variable, SymbolHint{}});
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

// Whether kept token `index` is kept whole and was read on from the one
// before it (the expression's first token, at `start`, from wherever).
bool followsOn(const TokenCache& cache, std::size_t index, std::size_t start = 0) {
  return index < cache.count && !cache.tokens[index].rescan &&
         (index == start || cache.tokens[index].from == cache.tokens[index - 1].end);
}

// The token after the call whose name is kept token `at`: after the ')'
// that closes its argument list, or after the name when no '(' follows.
// 0 when the kept tokens do not settle it.
std::size_t callEnd(const TokenCache& cache, std::size_t at) {
  std::size_t after = at + 1;
  if (!followsOn(cache, after) || cache.tokens[after].code != token::kLeftParen) return after;
  int depth = 0;
  for (; after < cache.count; ++after) {
    // A quoted string or subscript in the arguments is read by the call.
    if (cache.tokens[after].from != cache.tokens[after - 1].end) return 0;
    token::Code code = cache.tokens[after].code;
    if (code == token::kEndOfText) return 0;
    if (code == token::kLeftParen && !cache.tokens[after].rescan) ++depth;
    if (code == token::kRightParen && !cache.tokens[after].rescan && --depth == 0) return after + 1;
  }
  return 0;
}

// The arguments of the call whose name is kept token `at` and which ends
// before token `end`, when the kept tokens lay them out as a `call` line's
// plain numeric arguments (see KeptCall): none, without a '(', or each a
// lone number or numeric variable or another expression, followed on at
// once by its ',' or by the ')' that closes the list. Whether each
// evaluates without a word to say is found at each call.
bool planArguments(const TokenCache& cache, std::size_t at, std::size_t end, KeptCall& call) {
  const CachedToken* tokens = cache.tokens.get();
  call.count = 0;
  call.end = static_cast<std::uint16_t>(end);
  if (end == at + 1) return true;
  // In parentheses: a '(' that the scanner passes over, with an argument
  // after it.
  std::size_t index = at + 2;
  if (tokens[index].code == token::kRightParen) return false;
  for (;;) {
    if (call.count == KeptCall::kMostArguments || !followsOn(cache, index)) return false;
    // The argument ends at the ',' or ')' outside its own parentheses.
    std::size_t after = index;
    for (int depth = 0;; ++after) {
      token::Code code = tokens[after].code;
      if (after >= end || tokens[after].rescan || tokens[after].from != tokens[after - 1].end) return false;
      if (depth == 0 && (code == token::kComma || code == token::kRightParen)) break;
      if (code == token::kLeftParen) ++depth;
      if (code == token::kRightParen) --depth;
    }
    if (after == index) return false;
    KeptCall::Argument& argument = call.arguments[call.count++];
    argument.start = static_cast<std::uint16_t>(index);
    argument.after = static_cast<std::uint16_t>(after);
    token::Code code = tokens[index].code;
    if (after == index + 1 && code == token::kNumber && !tokens[index].function) {
      argument.source = KeptCall::Source::kNumber;
    } else if (after == index + 1 && code == token::kNumVariable) {
      argument.source = KeptCall::Source::kVariable;
    } else {
      argument.source = KeptCall::Source::kSteps;
    }
    if (tokens[after].code == token::kRightParen) return after + 1 == end;
    index = after + 1;
  }
}

// The terms of an expression that is a sum of terms, each a lone function
// call or a term of steps, with a call among them; it ends at a token that
// ends the whole expression as the evaluator reads it.
std::int32_t compileCalls(TokenCache& cache, std::size_t start) {
  std::vector<CallTerm>& terms = cache.expressions.callTerms;
  std::vector<ExpressionStep>& steps = cache.expressions.steps;
  std::size_t firstTerm = terms.size();
  std::size_t firstStep = steps.size();
  std::size_t firstCall = cache.sumCalls.size();
  bool calls = false;
  bool subtract = false;
  std::size_t at = start;
  for (;;) {
    if (!followsOn(cache, at, start) || at > 0xFFFF) break;
    CallTerm term;
    term.first = static_cast<std::uint16_t>(at);
    term.subtract = subtract;
    std::size_t end = 0;
    if (cache.tokens[at].function) {
      end = callEnd(cache, at);
      calls = true;
      KeptCall call;
      if (end != 0 && planArguments(cache, at, end, call)) {
        term.call = static_cast<std::int32_t>(cache.sumCalls.size());
        cache.sumCalls.push_back(call);
      }
    } else {
      term.steps = StepCompiler(cache, at).compileTerm();
      if (term.steps >= 0) end = static_cast<std::size_t>(steps.back().value);
    }
    if (end == 0 || !followsOn(cache, end) || cache.tokens[end].function) break;
    term.end = static_cast<std::uint16_t>(end);
    terms.push_back(term);
    token::Code next = cache.tokens[end].code;
    if (next == token::kPlus || next == token::kMinus) {
      subtract = next == token::kMinus;
      at = end + 1;
      continue;
    }
    // A call that is a factor of a product, or a sum that a relation or
    // logic operator goes on from, is evaluated from its tokens.
    if (next == token::kMultiply || next == token::kDivide || next == token::kMod || next == token::kRem ||
        token::isRelop(next) || next == token::kAnd || next == token::kOr || !calls) {
      break;
    }
    terms.back().last = true;
    return expression::kCalls - static_cast<std::int32_t>(firstTerm);
  }
  terms.resize(firstTerm);
  steps.resize(firstStep);
  cache.sumCalls.resize(firstCall);
  return expression::kNotCompiled;
}

}  // namespace

std::int32_t compileExpression(TokenCache& cache, std::size_t start) {
  std::int32_t steps = StepCompiler(cache, start).compile();
  if (steps != expression::kNotCompiled) return steps;
  return compileCalls(cache, start);
}

}  // namespace voq
