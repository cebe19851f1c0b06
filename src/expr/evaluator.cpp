#include "expr/evaluator.h"

#include "expr/arithmetic.h"
#include "expr/matcher.h"
#include "expr/scanner.h"
#include "expr/token_cache.h"
#include "loader/preprocessor.h"
#include "shell/reporter.h"
#include "vars/char_class.h"
#include "vars/string_store.h"
#include "vars/symbol_table.h"
#include "vars/text_ops.h"
#include "vars/variables.h"

namespace voq {

namespace {

constexpr std::int32_t kTooBigValue = 2147483640;

// Compares two texts: byte by byte as unsigned values when exact;
// otherwise with A-Z folded, the first difference taken as signed 8-bit
// characters, so bytes 80h-FFh sort before the end of a text.
int compareTexts(const char* left, const char* right, bool exact) {
  for (std::size_t i = 0;; ++i) {
    char a = exact ? left[i] : foldLower(left[i]);
    char b = exact ? right[i] : foldLower(right[i]);
    if (a != b) {
      if (exact) return static_cast<unsigned char>(a) < static_cast<unsigned char>(b) ? -1 : 1;
      return static_cast<signed char>(a) - static_cast<signed char>(b);
    }
    if (a == '\0') return 0;
  }
}

// The same for texts of known length, neither holding a NUL.
int compareTexts(std::string_view left, std::string_view right, bool exact) {
  for (std::size_t i = 0;; ++i) {
    char a = i < left.size() ? left[i] : '\0';
    char b = i < right.size() ? right[i] : '\0';
    if (!exact) {
      a = foldLower(a);
      b = foldLower(b);
    }
    if (a != b) {
      if (exact) return static_cast<unsigned char>(a) < static_cast<unsigned char>(b) ? -1 : 1;
      return static_cast<signed char>(a) - static_cast<signed char>(b);
    }
    if (a == '\0') return 0;
  }
}

bool relate(token::Code relop, int comparison) {
  switch (relop) {
    case token::kEquals:
    case token::kDoubleEquals: return comparison == 0;
    case token::kNotEqual: return comparison != 0;
    case token::kLess: return comparison < 0;
    case token::kLessEqual: return comparison <= 0;
    case token::kGreater: return comparison > 0;
    default: return comparison >= 0;  // kGreaterEqual
  }
}

int compareNumbers(std::int32_t a, std::int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The value of a step's number or variable; false when the variable is
// missing (evaluating from the tokens then reports it).
inline bool namedValue(const SymbolTable& symbols, ExpressionStep& step, std::int32_t& value) {
  if (step.operand == ExpressionStep::Operand::kNumber) {
    value = step.value;
    return true;
  }
  const Symbol* entry = symbols.sylookup(step.variable->name, &step.symbol);
  if (entry == nullptr) return false;
  value = entry->value;
  return true;
}

}  // namespace

bool Evaluator::exactCase() const {
  if (preprocessor_.noCaseMap) return true;
  // Read quietly: a removed `#case` means the default, not an error.
  const Symbol* entry = symbols_.sylookup("#case", &caseHint_);
  return entry != nullptr && entry->value != 0;
}

// An expression that a kept code line holds as steps runs them; when
// that gives up, or there are none, it is evaluated from its tokens.
bool Evaluator::numexp(std::int32_t& result, int sev) {
  Scanner& scanner = scanner_;
  std::size_t start = 0;
  if (TokenCache* cache = scanner.keptAhead(start)) {
    std::size_t end = 0;
    // A sum that calls functions has no steps of its own to run.
    if (!expression::callsFunctions(cache->tokens[start].expression) && keptValue(*cache, start, result, end)) {
      scanner.resumeAt(end);
      return true;
    }
    if (expression::callsFunctions(cache->tokens[start].expression)) {
      CallRun run = keptCallValue(*cache, start, result, sev);
      if (run != CallRun::kNotRun) return run == CallRun::kDone;
    }
  }
  return expression(result, sev);
}

bool Evaluator::keptValue(TokenCache& cache, std::size_t start, std::int32_t& result, std::size_t& end) {
  CachedToken& first = cache.tokens[start];
  if (first.expression == expression::kNotTried) first.expression = compileExpression(cache, start);
  if (first.expression < 0) return false;
  return runSteps(static_cast<std::size_t>(first.expression), cache.expressions, result, end);
}

bool Evaluator::termSteps(std::size_t first, ExpressionSteps& code, std::int32_t& result) {
  std::size_t end = 0;
  return runSteps(first, code, result, end);
}

bool Evaluator::runSteps(std::size_t first, ExpressionSteps& code, std::int32_t& result, std::size_t& end) {
  using Op = ExpressionStep::Op;
  using Operand = ExpressionStep::Operand;
  const SymbolTable& symbols = symbols_;
  // The value on top of the stack is held apart from the values under it.
  std::int32_t top = 0;
  std::int32_t under[ExpressionSteps::kMostDepth];
  int count = 0;
  ExpressionStep* step = code.steps.data() + first;
  // An expression begins by pushing a number or a variable: that value
  // starts on top, with nothing under it.
  if (step->op == Op::kPush && step->operand != Operand::kStack) {
    if (!namedValue(symbols, *step, top)) return false;
    if (step->last) {
      result = top;
      end = static_cast<std::size_t>(step[1].value);
      return true;
    }
    ++step;
  }
  for (;; ++step) {
    std::int32_t operand = 0;
    switch (step->operand) {
      case Operand::kNone: break;
      case Operand::kStack:
        operand = top;
        top = under[--count];
        break;
      case Operand::kNumber:
      case Operand::kVariable:
        if (!namedValue(symbols, *step, operand)) return false;
        break;
    }
    switch (step->op) {
      case Op::kPush:
        under[count++] = top;
        top = operand;
        break;
      case Op::kAdd: top = arith::add(top, operand); break;
      case Op::kSubtract: top = arith::subtract(top, operand); break;
      case Op::kMultiply: top = arith::multiply(top, operand); break;
      // A divisor of 0 is reported from the tokens.
      case Op::kDivide:
        if (operand == 0) return false;
        top = arith::divide(top, operand);
        break;
      case Op::kModulo:
        if (operand == 0) return false;
        top = arith::modulo(top, operand);
        break;
      case Op::kRemainder:
        if (operand == 0) return false;
        top = arith::remainder(top, operand);
        break;
      case Op::kAnd: top = (top != 0 && operand != 0) ? 1 : 0; break;
      case Op::kOr: top = (top != 0 || operand != 0) ? 1 : 0; break;
      case Op::kEqual: top = top == operand ? 1 : 0; break;
      case Op::kNotEqual: top = top != operand ? 1 : 0; break;
      case Op::kLess: top = top < operand ? 1 : 0; break;
      case Op::kLessEqual: top = top <= operand ? 1 : 0; break;
      case Op::kGreater: top = top > operand ? 1 : 0; break;
      case Op::kGreaterEqual: top = top >= operand ? 1 : 0; break;
      case Op::kNegate: top = arith::negate(top); break;
      case Op::kNot: top = top == 0 ? 1 : 0; break;
      case Op::kEnd:
        result = top;
        end = static_cast<std::size_t>(step->value);
        return true;
    }
    if (step->last) {
      result = top;
      end = static_cast<std::size_t>(step[1].value);
      return true;
    }
  }
}

// Each term in turn: a term of steps gives its value, a call is made from
// its kept name as the evaluator would make it. Before the first call,
// anything unusual leaves everything to the tokens; after it, the tokens
// take over where the steps stand.
Evaluator::CallRun Evaluator::keptCallValue(TokenCache& cache, std::size_t start, std::int32_t& result,
                                            int sev) {
  Scanner& scanner = scanner_;
  const ScanContext* context = scanner.top();
  std::size_t index = expression::firstCallTerm(cache.tokens[start].expression);
  bool called = false;
  std::int32_t sum = 0;
  for (bool joined = false;; joined = true, ++index) {
    // A copy: a call may add the steps and terms of other expressions of
    // this line.
    const CallTerm term = cache.expressions.callTerms[index];
    std::int32_t value = 0;
    bool ready;
    const Symbol* label = nullptr;
    if (term.steps >= 0) {
      ready = termSteps(static_cast<std::size_t>(term.steps), cache.expressions, value);
    } else {
      // The name's kind as reading it finds it: a numeric function is called.
      CachedToken& name = cache.tokens[term.first];
      label = symbols_.sylookup(name.name, &name.symbol);
      ready = label != nullptr && static_cast<token::Code>(label->level) == token::kNumFunction;
    }
    if (!ready) {
      if (!called) return CallRun::kNotRun;
      scanner.seekKept(term.first);
      return sumFromTerm(result, sum, term.subtract, sev) ? CallRun::kDone : CallRun::kFailed;
    }
    if (term.steps < 0) {
      int line = static_cast<std::int16_t>(label->value);
      std::int32_t values[KeptCall::kMostArguments];
      if (term.call >= 0 && line > 0 && calls_ != nullptr &&
          keptCallArguments(cache, static_cast<std::size_t>(term.call), values)) {
        // Nothing changes the line's layouts between here and the run.
        value = calls_->callKeptFunction(term.first, line, cache.sumCalls[static_cast<std::size_t>(term.call)],
                                         values);
      } else {
        // The name pending, as the evaluator reaches a call.
        scanner.seekKept(term.first);
        scanner.gettok();
        value = callFunction();
      }
      called = true;
      if (!scanner.atKept(context, &cache, term.end)) {
        return sumAfterFactor(result, joined, sum, term.subtract, value, sev) ? CallRun::kDone
                                                                              : CallRun::kFailed;
      }
    }
    if (joined) {
      sum = term.subtract ? arith::subtract(sum, value) : arith::add(sum, value);
    } else {
      sum = value;
    }
    if (term.last) {
      result = sum;
      scanner.resumeAt(term.end);
      return CallRun::kDone;
    }
  }
}

bool Evaluator::keptCallArguments(TokenCache& cache, std::size_t call, std::int32_t* values) {
  const KeptCall layout = cache.sumCalls[call];
  return calls_->keptArguments(cache, layout, values);
}

bool Evaluator::sumFromTerm(std::int32_t& result, std::int32_t sum, bool subtract, int sev) {
  std::int32_t right;
  if (!term(right, sev)) return false;
  result = subtract ? arith::subtract(sum, right) : arith::add(sum, right);
  return finishSum(result, sev);
}

bool Evaluator::sumAfterFactor(std::int32_t& result, bool joined, std::int32_t sum, bool subtract,
                               std::int32_t factor, int sev) {
  std::int32_t right = factor;
  if (!termRest(right, sev)) return false;
  if (joined) {
    result = subtract ? arith::subtract(sum, right) : arith::add(sum, right);
  } else {
    result = right;
  }
  return finishSum(result, sev);
}

bool Evaluator::finishSum(std::int32_t& result, int sev) {
  return sumRest(result, sev) && relationRest(result, sev) && conjunctionRest(result, sev) &&
         expressionRest(result, sev);
}

TokenCache* Evaluator::keptLeadingValue(std::int32_t& result, std::size_t& end) {
  TokenCache* cache = scanner_.keptUnread();
  if (cache == nullptr || cache->count == 0 || cache->tokens[0].rescan || cache->tokens[0].from != 0) {
    return nullptr;
  }
  return keptValue(*cache, 0, result, end) ? cache : nullptr;
}

bool Evaluator::keptLineValue(std::int32_t& result) {
  std::size_t end = 0;
  TokenCache* cache = keptLeadingValue(result, end);
  // The steps end at a token that follows on from them.
  return cache != nullptr && cache->tokens[end].code == token::kEndOfText;
}

std::int32_t Evaluator::numval() {
  Scanner& scanner = scanner_;
  token::Code code = scanner.gettok();
  ScanContext* context = scanner.top();
  if (context == nullptr) return 0;
  if (code == token::kNumVariable) context->value = vars_.getnum(context->name, scanner.pendingHint());
  return context->value;
}

void Evaluator::strval(char* out) {
  Scanner& scanner = scanner_;
  token::Code code = scanner.gettok();
  ScanContext* context = scanner.top();
  if (context == nullptr) {
    out[0] = '\0';
  } else if (code == token::kStrVariable) {
    vars_.getstr(out, context->name, scanner.pendingHint());
  } else if (code == token::kStrFunction) {
    callFunction();
    strcopy(out, calls_ != nullptr ? calls_->stringResult() : "", kStringSize);
  } else {
    strcopy(out, context->string, kStringSize);
  }
}

std::int32_t Evaluator::callFunction() {
  if (calls_ != nullptr) return calls_->callInExpression();
  // Without the procedure machinery there is nothing to call.
  scanner_.eattok();
  return 0;
}

bool Evaluator::subscript(const char* text, std::int32_t& value, std::size_t& consumed) {
  Scanner& scanner = scanner_;
  if (!scanner.lxpushcopy(text)) return false;
  bool ok = numexp(value, severity::kStop) && scanner.lxaccept(token::kRightBracket);
  consumed = scanner.lxoffset();
  scanner.lxpopfree();
  return ok;
}

// expression: conjunction { or conjunction }. Both sides are always
// evaluated, so a function on the right runs whatever the left says.
bool Evaluator::expression(std::int32_t& result, int sev) {
  return conjunction(result, sev) && expressionRest(result, sev);
}

bool Evaluator::expressionRest(std::int32_t& result, int sev) {
  while (scanner_.lxaccept(token::kOr)) {
    std::int32_t right;
    if (!conjunction(right, sev)) return false;
    result = (result != 0 || right != 0) ? 1 : 0;
  }
  return true;
}

// conjunction: relation { and relation }
bool Evaluator::conjunction(std::int32_t& result, int sev) {
  return relation(result, sev) && conjunctionRest(result, sev);
}

bool Evaluator::conjunctionRest(std::int32_t& result, int sev) {
  while (scanner_.lxaccept(token::kAnd)) {
    std::int32_t right;
    if (!relation(right, sev)) return false;
    result = (result != 0 && right != 0) ? 1 : 0;
  }
  return true;
}

// relation: a string relation, or sum [relop sum]. Relations do not chain.
bool Evaluator::relation(std::int32_t& result, int sev) {
  Scanner& scanner = scanner_;
  if (token::isStringOperand(scanner.gettok())) {
    if (stringRelation(result, sev)) return true;
    if (sev > 0) reporter_.report("Unexpected string or bad string comparison", sev);
    return false;
  }
  return sum(result, sev) && relationRest(result, sev);
}

bool Evaluator::relationRest(std::int32_t& result, int sev) {
  Scanner& scanner = scanner_;
  token::Code relop = scanner.gettok();
  if (!token::isRelop(relop)) return true;
  scanner.eattok();
  std::int32_t right;
  if (!sum(right, sev)) return false;
  result = relate(relop, compareNumbers(result, right)) ? 1 : 0;
  return true;
}

void Evaluator::takeStringOperand(char* out) {
  Scanner& scanner = scanner_;
  token::Code code = scanner.gettok();
  strval(out);
  if (code != token::kStrFunction) scanner.eattok();  // a call consumed itself
}

// string operand (relop | has | contains) string operand
bool Evaluator::stringRelation(std::int32_t& result, int sev) {
  if (keptStringRelation(result)) return true;
  Scanner& scanner = scanner_;
  char left[kStringSize + 1];
  char right[kStringSize + 1];
  takeStringOperand(left);
  token::Code op = scanner.gettok();
  if (!token::isRelop(op) && op != token::kHas && op != token::kContains) {
    if (sev > 0) reporter_.report("Unexpected string found", severity::kStop);
    return false;
  }
  scanner.eattok();
  if (!token::isStringOperand(scanner.gettok())) {
    if (sev > 0) reporter_.report("Bad string comparison", severity::kStop);
    return false;
  }
  // A kept quoted string has no sigil: expanding it gives itself.
  bool plainRight = scanner.gettok() == token::kQuoted && scanner.pendingHint() != nullptr;
  takeStringOperand(right);
  if (op == token::kHas || op == token::kContains) {
    strings_.strrender(right, kStringSize);
    result = matcher_.match(left, right, op == token::kContains) ? 1 : 0;
    return true;
  }
  // A quoted string is expanded here a second time.
  strings_.strexpand(left, kStringSize);
  if (!plainRight) strings_.strexpand(right, kStringSize);
  result = relate(op, compareTexts(left, right, exactCase())) ? 1 : 0;
  return true;
}

bool Evaluator::keptStringRelation(std::int32_t& result) {
  std::size_t index = 0;
  TokenCache* cache = scanner_.keptAhead(index);
  if (cache == nullptr || index + 2 >= cache->count) return false;
  CachedToken& left = cache->tokens[index];
  const CachedToken& op = cache->tokens[index + 1];
  const CachedToken& right = cache->tokens[index + 2];
  // The three follow on from one another, as reading them takes them; a
  // kept quoted string has no sigil and is not expanded.
  if (left.code != token::kStrVariable || left.rescan || !token::isRelop(op.code) || op.rescan ||
      op.from != left.end || right.code != token::kQuoted || right.rescan || right.from != op.end) {
    return false;
  }
  // A missing variable reads as its name, which the expansion looks at.
  const Symbol* entry = symbols_.sylookup(left.name, &left.symbol);
  if (entry == nullptr) return false;
  std::string_view value = entry->textView();
  // A value without a sigil expands to itself.
  if (value.size() > kStringSize || (!entry->plainText && StringStore::mayExpand(entry->textOrEmpty()))) {
    return false;
  }
  const char* text = scanner_.top()->textStart;
  std::string_view quoted(text + right.at + 1, right.end - right.at - 2u);
  result = relate(op.code, compareTexts(value, quoted, exactCase())) ? 1 : 0;
  scanner_.skipTo(index + 3);
  return true;
}

// sum: term { (+ | -) term }
bool Evaluator::sum(std::int32_t& result, int sev) {
  return term(result, sev) && sumRest(result, sev);
}

bool Evaluator::sumRest(std::int32_t& result, int sev) {
  Scanner& scanner = scanner_;
  for (;;) {
    token::Code op = scanner.gettok();
    if (op != token::kPlus && op != token::kMinus) return true;
    scanner.eattok();
    std::int32_t right;
    if (!term(right, sev)) return false;
    result = op == token::kPlus ? arith::add(result, right) : arith::subtract(result, right);
  }
}

// term: factor { (* | / | mod | rem) factor }. A zero divisor is reported
// and gives 0; the evaluation goes on.
bool Evaluator::term(std::int32_t& result, int sev) {
  return factor(result, sev) && termRest(result, sev);
}

bool Evaluator::termRest(std::int32_t& result, int sev) {
  Scanner& scanner = scanner_;
  for (;;) {
    token::Code op = scanner.gettok();
    if (op != token::kMultiply && op != token::kDivide && op != token::kMod && op != token::kRem) {
      return true;
    }
    scanner.eattok();
    std::int32_t right;
    if (!factor(right, sev)) return false;
    if (op == token::kMultiply) {
      result = arith::multiply(result, right);
    } else if (right == 0) {
      if (sev > 0) reporter_.report("Division, rem, or mod by 0", severity::kStop);
      result = 0;
    } else if (op == token::kDivide) {
      result = arith::divide(result, right);
    } else if (op == token::kRem) {
      result = arith::remainder(result, right);
    } else {
      result = arith::modulo(result, right);
    }
  }
}

// factor: { + | - } primary
bool Evaluator::factor(std::int32_t& result, int sev) {
  Scanner& scanner = scanner_;
  bool negative = false;
  for (;;) {
    token::Code sign = scanner.gettok();
    if (sign != token::kPlus && sign != token::kMinus) break;
    scanner.eattok();
    if (sign == token::kMinus) negative = !negative;
  }
  if (!primary(result, sev)) return false;
  if (negative) result = arith::negate(result);
  return true;
}

// primary: numeric-function call | not factor | ( expression ) | number |
// numeric variable
bool Evaluator::primary(std::int32_t& result, int sev) {
  Scanner& scanner = scanner_;
  switch (scanner.gettok()) {
    case token::kNumFunction:
      result = callFunction();
      return true;
    case token::kNot: {
      scanner.eattok();
      std::int32_t operand;
      if (!factor(operand, sev)) return false;
      result = operand == 0 ? 1 : 0;
      return true;
    }
    case token::kLeftParen: {
      scanner.eattok();
      bool ok = expression(result, sev);
      bool closed = scanner.lxaccept(token::kRightParen);
      if (ok && closed) return true;
      if (sev > 0) reporter_.reportBadArgument("parentheses", severity::kStop);
      return false;
    }
    case token::kNumber:
    case token::kNumVariable:
      result = numval();
      scanner.eattok();
      return true;
    case token::kNumberTooBig:
      result = kTooBigValue;
      scanner.eattok();
      if (sev > 0) reporter_.report("Number too big:  limit is 2147483640", sev);
      return false;
    default:
      if (sev > 0) reporter_.report("Bad or missing simple factor", sev);
      return false;
  }
}

}  // namespace voq
