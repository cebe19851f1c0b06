#include "io/assignment.h"

#include <algorithm>
#include <cstring>

#include "base/limits.h"
#include "io/numparse.h"
#include "io/statement_target.h"
#include "shell/interpreter.h"

namespace voq {

namespace {

constexpr std::size_t kValueSize = kTextSize;

// The value is the rest of the statement after the '=', exactly as
// written: a blank after the '=' belongs to it.
void assignString(Interpreter& in, Opcode op, const char* name, SymbolHint* hint) {
  if (!in.scanner.lxaccept(token::kEquals)) {
    in.reporter.report("Missing = in assignment", severity::kStop);
    return;
  }
  char value[kValueSize + 1];
  takeRestText(in, value, kValueSize);
  if (op == opcode::kC) in.strings.strexpand(value, kValueSize);
  in.vars.setstr(name, value, hint);
}

// A kept line `$name=text`: the same text goes to the same variable as
// `assignString` takes it, with the end of the line pending afterwards as
// there, without reading the tokens in front of the text one by one.
// False when the line is anything else; then nothing has changed.
bool assignStringKept(Interpreter& in, Opcode op) {
  TokenCache* cache = in.scanner.keptUnread();
  if (cache == nullptr || cache->count != 3) return false;
  ScanContext* context = in.scanner.top();
  CachedToken& target = cache->tokens[0];
  const CachedToken& equals = cache->tokens[1];
  const CachedToken& last = cache->tokens[2];
  if (target.code != token::kStrVariable || target.rescan || target.from != 0 || equals.code != token::kEquals ||
      equals.from != target.end || last.code != token::kEndOfText || last.from < equals.end) {
    return false;
  }
  // Copied: expanding the text may run code that changes the line.
  TargetName name;
  std::memcpy(name, target.name, sizeof name);
  in.symbols.sylookup(name, &target.symbol);
  SymbolHint hint = target.symbol;
  const char* text = context->textStart + equals.end;
  std::size_t written = last.from - equals.end;
  context->cursor = 2;
  context->position = context->textStart + last.from;
  in.scanner.gettok();  // the end of the text
  char value[kValueSize + 1];
  std::size_t length = 0;
  if (op == opcode::kC) {
    SplitText* split = in.strings.keptSplit(cache->splitLooked, cache->split,
                                              [=] { return std::string_view(text, written); });
    bool plain = false;
    if (split && in.strings.strexpandSplit(text, *split, value, kValueSize, length, plain)) {
      in.vars.setstr(name, std::string_view(value, length), &hint, plain);
      return true;
    }
  }
  length = std::min<std::size_t>(written, kValueSize);
  std::memcpy(value, text, length);
  value[length] = '\0';
  if (op == opcode::kC) in.strings.strexpand(value, kValueSize, length);
  in.vars.setstr(name, std::string_view(value, length), &hint);
  return true;
}

// The two's-complement negation, which keeps -2147483648 as it is.
std::int32_t negated(std::int32_t value) {
  return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value));
}

void assignNumber(Interpreter& in, Opcode op, const char* name, SymbolHint* hint) {
  Scanner& scanner = in.scanner;
  Variables& vars = in.vars;
  token::Code assignOp = scanner.gettok();
  scanner.eattok();
  // `cs #n = text` takes the leading decimal number of the text as it
  // stands: no expression, no range check, nothing else checked.
  if (op == opcode::kCs && assignOp == token::kEquals) {
    char text[kValueSize + 1];
    takeRestText(in, text, kValueSize);
    vars.setnum(name, plainDecimal(text), hint);
    return;
  }
  switch (assignOp) {
    case token::kEquals:
    case token::kPlusEquals:
    case token::kMinusEquals: {
      std::int32_t value = 0;
      if (!in.evaluator.numexp(value, severity::kStop)) {
        in.reporter.report("Bad numeric expr in assignment", severity::kStop);
        return;
      }
      if (assignOp == token::kEquals) {
        vars.setnum(name, value, hint);
      } else {
        vars.addnum(name, 1, assignOp == token::kPlusEquals ? value : negated(value), hint);
      }
      break;
    }
    case token::kPlusPlus:
      vars.addnum(name, 1, 1, hint);
      break;
    case token::kMinusMinus:
      vars.addnum(name, 1, -1, hint);
      break;
    default:
      in.reporter.report("Missing = or assignment operator", severity::kStop);
      return;
  }
  scanner.lxend();
}

// A kept line `#name = expression` (or +=, -=, ++, --) whose expression
// runs as steps: the same value goes to the same variable, without reading
// the tokens one by one. False when the line is anything else or its
// expression would say something; then nothing has changed.
// The operator of a kept line that begins `#name op`, read from its
// tokens once and then kept with them; token::kNone for any other line.
token::Code keptAssignment(TokenCache& cache) {
  if (cache.assignment != TokenCache::kNotLooked) return cache.assignment;
  cache.assignment = token::kNone;
  if (cache.count < 3) return token::kNone;
  const CachedToken& target = cache.tokens[0];
  const CachedToken& assignOp = cache.tokens[1];
  if (target.code != token::kNumVariable || target.rescan || target.from != 0 || assignOp.from != target.end) {
    return token::kNone;
  }
  cache.assignment = assignOp.code;
  return cache.assignment;
}

bool assignKept(Interpreter& in) {
  TokenCache* cache = in.scanner.keptUnread();
  if (cache == nullptr) return false;
  token::Code code = keptAssignment(*cache);
  if (code == token::kNone) return false;
  CachedToken& target = cache->tokens[0];
  const CachedToken& assignOp = cache->tokens[1];
  Variables& vars = in.vars;
  switch (code) {
    case token::kPlusPlus:
    case token::kMinusMinus: {
      const CachedToken& last = cache->tokens[2];
      if (last.code != token::kEndOfText || last.from != assignOp.end) return false;
      vars.addnum(target.name, 1, assignOp.code == token::kPlusPlus ? 1 : -1, &target.symbol);
      return true;
    }
    case token::kEquals:
    case token::kPlusEquals:
    case token::kMinusEquals: {
      if (cache->tokens[2].from != assignOp.end) return false;
      std::int32_t value = 0;
      std::size_t end = 0;
      if (!in.evaluator.keptValue(*cache, 2, value, end) || cache->tokens[end].code != token::kEndOfText) {
        return false;
      }
      if (assignOp.code == token::kEquals) {
        vars.setnum(target.name, value, &target.symbol);
      } else {
        vars.addnum(target.name, 1, assignOp.code == token::kPlusEquals ? value : negated(value), &target.symbol);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

void assign(Interpreter& in, Opcode op, std::uint16_t) {
  if (op != opcode::kCs && assignKept(in)) return;
  if (assignStringKept(in, op)) return;
  TargetName name;
  SymbolHint hint;
  switch (readTarget(in, op, name, &hint)) {
    case Target::kString:
      assignString(in, op, name, &hint);
      break;
    case Target::kNumber:
      assignNumber(in, op, name, &hint);
      break;
    case Target::kNone:
      in.reporter.reportBadArgument("assignment", severity::kStop);
      break;
    case Target::kBad:
      break;
  }
}

}  // namespace voq
