#include "expr/scanner.h"

#include <cstring>

#include "loader/code_array.h"
#include "platform/memory_budget.h"
#include "shell/reporter.h"
#include "vars/char_class.h"
#include "vars/string_store.h"
#include "vars/symbol_table.h"
#include "vars/text_ops.h"

namespace voq {

namespace {

struct WordOperator {
  const char* word;
  std::size_t length;
  token::Code code;
};

// In the order they are tried. A word matches when the text begins with
// it, whatever follows: "order" is `or` and then the name "der".
constexpr WordOperator kWordOperators[] = {
    {"or", 2, token::kOr},       {"and", 3, token::kAnd},
    {"not", 3, token::kNot},     {"mod", 3, token::kMod},
    {"rem", 3, token::kRem},     {"if", 2, token::kIf},
    {"has", 3, token::kHas},     {"contains", 8, token::kContains},
    {"to", 2, token::kTo},       {"step", 4, token::kStep},
    {"times", 5, token::kTimes},
};

// The largest literal is 2147483639: digits are taken while the value is
// below this, and a digit that follows a value at least this big makes
// the number too big.
constexpr std::int32_t kDigitLimit = 214748364;
constexpr std::int32_t kTooBigValue = 2147483640;

bool isFunctionName(const char* name) { return name[0] == '*'; }

}  // namespace

// The stack starts empty: start-up and every program load call `lxclear`.
Scanner::Scanner(MemoryBudget& budget, Reporter& reporter, StringStore& strings, SymbolTable& symbols, CodeArray& code)
    : budget_(budget), reporter_(reporter), strings_(strings), symbols_(symbols), code_(code) {}

Scanner::~Scanner() {
  while (top_ != nullptr) {
    ScanContext* next = top_->next;
    delete top_;
    top_ = next;
  }
}

// ---- the context stack

bool Scanner::lxpush(const char* text) {
  MemoryBudget& budget = budget_;
  ScanContext* context = budget.stackNearlySpent() ? nullptr : contexts_.take(budget);
  if (context == nullptr) {
    reporter_.reportOutOfMemory("lxpush ", text != nullptr ? text : "");
    return false;
  }
  context->ownsCopy = false;
  context->next = top_;
  top_ = context;
  lxbegin(text != nullptr ? text : "");
  return true;
}

bool Scanner::lxpushcopy(const char* text) {
  // The copy is charged as a saved string: its length and the NUL. The
  // context keeps the copy's storage for reuse, so scanning a subscript
  // allocates nothing once the stack has been this deep.
  std::size_t length = std::strlen(text);
  if (budget_.stackNearlySpent()) {
    reporter_.reportOutOfMemory("lxpush ", text);
    return false;
  }
  if (!budget_.charge(length + 1)) {
    reporter_.reportOutOfMemory("strsave", text);
    return false;
  }
  if (!lxpush()) {
    budget_.release(length + 1);
    return false;
  }
  top_->copy.assign(text, length);
  top_->ownsCopy = true;
  lxbegin(top_->copy.c_str());
  return true;
}

void Scanner::lxpop() {
  ScanContext* context = top_;
  if (context == nullptr) {
    internalError(204, severity::kStop);
    return;
  }
  if (context->ownsCopy) {
    budget_.release(context->copy.size() + 1);
    context->ownsCopy = false;
  }
  stopBuilding(*context);
  context->cache = nullptr;
  top_ = context->next;
  contexts_.give(context, budget_);
}

void Scanner::lxclear() {
  while (top_ != nullptr) lxpop();
  lxpush();
}

void Scanner::restartSlowly(const char* text) {
  if (top_ == nullptr) {
    internalError(205, severity::kStop);
    return;
  }
  stopBuilding(*top_);
  restart(*top_, text);
}

void Scanner::restartSlowly(const char* text, TokenCache* cache, TokenHome home) {
  restartSlowly(text);
  if (top_ == nullptr) return;
  top_->cache = cache;
  if (cache != nullptr || home.index < 0) return;
  // Without a free builder the line that began longest ago gives its
  // builder up and is kept on a later run: in a deep recursion the
  // innermost lines reach their ends first.
  TokenBuilder* taken = &builders_[0];
  for (TokenBuilder& builder : builders_) {
    if (builder.owner == nullptr) {
      taken = &builder;
      break;
    }
    if (builder.started < taken->started) taken = &builder;
  }
  if (taken->owner != nullptr) stopBuilding(*taken->owner);
  taken->owner = top_;
  taken->home = home;
  taken->built = 0;
  taken->overflowed = false;
  taken->started = ++builds_;
  top_->builder = taken;
}

void Scanner::stopBuilding(ScanContext& context) {
  if (context.builder == nullptr) return;
  context.builder->owner = nullptr;
  context.builder = nullptr;
}

int Scanner::depth() const {
  int count = 0;
  for (const ScanContext* context = top_; context != nullptr; context = context->next) ++count;
  return count;
}

void Scanner::internalError(int number, int severity) {
  // The small build makes none of these consistency checks.
  if constexpr (!build::kSmall) reporter_.reportInternal(number, severity);
}

// ---- scanning

token::Code Scanner::next(ScanContext& context) {
  if (TokenCache* cache = context.cache) {
    // Usually the next kept token starts where the last one ended.
    std::size_t index = context.cursor;
    if (index < cache->count) {
      CachedToken& kept = cache->tokens[index];
      if (!kept.rescan && context.position == context.textStart + kept.from) {
        context.cursor = index + 1;
        return fromCache(context, kept);
      }
    }
  }
  return nextSlowly(context);
}

token::Code Scanner::nextSlowly(ScanContext& context) {
  if (context.cache == nullptr && context.builder == nullptr) return scan(context);
  const char* at = context.position;
  while (isWhite(*at)) ++at;
  if (TokenCache* cache = context.cache) {
    auto offset = static_cast<std::size_t>(at - context.textStart);
    std::size_t index = context.cursor;
    if (index >= cache->count || cache->tokens[index].at != offset) {
      // The statement moved on by itself: find the token anew.
      for (index = 0; index < cache->count && cache->tokens[index].at != offset; ++index) {
      }
    }
    if (index < cache->count) {
      context.cursor = index + 1;
      CachedToken& kept = cache->tokens[index];
      if (!kept.rescan) return fromCache(context, kept);
    }
    return scan(context);
  }
  // Saved around the scan: a function that a quoted string calls may
  // have lines of its own collecting.
  bool outer = impure_;
  impure_ = false;
  const char* from = context.position;
  token::Code code = scan(context);
  record(context, from, at, code);
  impure_ = outer;
  return code;
}

token::Code Scanner::fromCache(ScanContext& context, CachedToken& kept) {
  context.value = kept.value;
  context.position = context.textStart + kept.end;
  context.cached = &kept;
  if (kept.named) {
    std::memcpy(context.name, kept.name, sizeof context.name);
  } else if (kept.code == token::kQuoted) {
    // The text between the quotes, as its scan took it.
    std::size_t length = kept.end - kept.at - 2u;
    std::memcpy(context.string, context.textStart + kept.at + 1, length);
    context.string[length] = '\0';
  }
  if (!kept.function) return kept.code;
  // A function's kind and line come from its label as it is now.
  const Symbol* label = symbols_.sylookup(kept.name, &kept.symbol);
  if (label == nullptr) return token::kUnknownFunction;
  context.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(label->value));
  return static_cast<token::Code>(label->level);
}

void Scanner::record(ScanContext& context, const char* from, const char* at, token::Code code) {
  TokenBuilder* builder = context.builder;
  if (builder == nullptr) return;
  // Another run of the same line may have finished first.
  if (code_.tokensSettled(builder->home.index, builder->home.edits)) {
    stopBuilding(context);
    return;
  }
  if (builder->built == TokenBuilder::kMostKept) {
    builder->overflowed = true;
  } else if (!builder->overflowed) {
    CachedToken& kept = builder->tokens[builder->built++];
    kept.from = static_cast<std::uint16_t>(from - context.textStart);
    kept.at = static_cast<std::uint16_t>(at - context.textStart);
    kept.end = static_cast<std::uint16_t>(context.position - context.textStart);
    kept.code = code;
    kept.rescan = impure_;
    kept.value = context.value;
    std::memcpy(kept.name, context.name, sizeof kept.name);
    kept.named = context.name[0] != '\0';
    kept.function = isFunctionName(context.name);
    kept.symbol = SymbolHint{};
    kept.expression = expression::kNotTried;
  }
  if (code == token::kEndOfText) settle(context);
}

void Scanner::settle(ScanContext& context) {
  TokenBuilder* builder = context.builder;
  if (!builder->overflowed) {
    code_.keepTokens(builder->home.index, builder->home.edits, builder->tokens, builder->built);
  }
  stopBuilding(context);
}

void Scanner::eatMissing() { internalError(208, severity::kWarning); }

void Scanner::reportExtraText() { reporter_.report("Extra text in line", severity::kStop); }

char Scanner::lxskip() {
  if (top_ == nullptr) return '\0';
  while (isWhite(*top_->position)) ++top_->position;
  return *top_->position;
}

void Scanner::takename(char* buffer, std::size_t size) {
  strcopy(buffer, top_ != nullptr ? top_->name : "", size);
  eattok();
}

void Scanner::resttext(char* buffer, std::size_t size) const {
  strcopy(buffer, top_ != nullptr ? top_->position : "", size);
}

std::size_t Scanner::lxoffset() const {
  if (top_ == nullptr) return 0;
  return static_cast<std::size_t>(top_->position - top_->textStart);
}

// Scans one token from the context's position. The context is held by
// reference: a subscript or a quoted string may push and pop contexts of
// its own on the way.
token::Code Scanner::scan(ScanContext& context) {
  const char* at = context.position;
  while (isWhite(*at)) ++at;
  char first = at[0];
  char second = first != '\0' ? at[1] : '\0';
  token::Code code;
  const char* after = at + 1;
  switch (first) {
    case '\0': code = token::kEndOfText; after = at; break;
    case '(': code = token::kLeftParen; break;
    case ')': code = token::kRightParen; break;
    case ',': code = token::kComma; break;
    case '/': code = token::kDivide; break;
    case ':': code = token::kColon; break;
    case '[': code = token::kLeftBracket; break;
    case ']': code = token::kRightBracket; break;
    case '+':
    case '-': {
      bool plus = first == '+';
      code = plus ? token::kPlus : token::kMinus;
      if (second == first) {
        code = plus ? token::kPlusPlus : token::kMinusMinus;
        ++after;
      } else if (second == '=') {
        code = plus ? token::kPlusEquals : token::kMinusEquals;
        ++after;
      }
      break;
    }
    case '<':
      code = token::kLess;
      if (second == '>') {
        code = token::kNotEqual;
        ++after;
      } else if (second == '=') {
        code = token::kLessEqual;
        ++after;
      }
      break;
    case '=':
      code = token::kEquals;
      if (second == '=') {
        code = token::kDoubleEquals;
        ++after;
      }
      break;
    case '>':
      code = token::kGreater;
      if (second == '=') {
        code = token::kGreaterEqual;
        ++after;
      }
      break;
    case '*':
      code = token::kMultiply;
      if (isLetter(second)) after = scanFunctionName(context, at, code);
      break;
    case '#':
    case '$':
      code = first == '#' ? token::kLoneHash : token::kLoneDollar;
      if (isLetter(second)) after = scanVariable(context, at, code);
      break;
    case '"':
      code = token::kQuoted;
      after = scanQuoted(context, at);
      break;
    default:
      if (isDigit(first)) {
        after = scanNumber(context, at, code);
      } else if (isLetter(first)) {
        after = scanWord(context, at, code);
      } else {
        // Not advanced: scanning again meets the same character.
        code = token::kUnknownChar;
        after = at;
      }
      break;
  }
  context.position = after;
  return code;
}

void Scanner::checkNameLength(const ScanContext& context, const char* after) {
  if (!isNameChar(*after)) return;
  reporter_.reportText("Name too long: <%s>", context.name, severity::kStop);
  impure_ = true;
}

const char* Scanner::scanVariable(ScanContext& context, const char* at, token::Code& code) {
  context.name[0] = at[0];
  const char* after = symbols_.namescan(at + 1, context.name + 1, kNameLimit, true);
  checkNameLength(context, after);
  // A subscript is evaluated at each use.
  const char* end = at + 1;
  while (isNameChar(*end)) ++end;
  if (*end == '[') impure_ = true;
  code = at[0] == '#' ? token::kNumVariable : token::kStrVariable;
  return after;
}

const char* Scanner::scanFunctionName(ScanContext& context, const char* at, token::Code& code) {
  context.name[0] = '*';
  const char* after = symbols_.namescan(at + 1, context.name + 1, kNameLimit, false);
  checkNameLength(context, after);
  const Symbol* label = symbols_.sylookup(context.name);
  if (label == nullptr) {
    code = token::kUnknownFunction;
  } else {
    code = static_cast<token::Code>(label->level);
    context.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(label->value));
  }
  return after;
}

const char* Scanner::scanNumber(ScanContext& context, const char* at, token::Code& code) {
  std::int32_t value = 0;
  while (isDigit(*at) && value < kDigitLimit) value = value * 10 + (*at++ - '0');
  if (isDigit(*at)) {
    while (isDigit(*at)) ++at;
    code = token::kNumberTooBig;
    context.value = kTooBigValue;
  } else {
    code = token::kNumber;
    context.value = value;
  }
  return at;
}

const char* Scanner::scanQuoted(ScanContext& context, const char* at) {
  constexpr std::size_t kTakenLimit = ScanContext::kStringSize + 1;
  ++at;  // the opening quote
  bool escaped = false;
  bool closed = false;
  std::size_t taken = 0;
  for (;;) {
    if (*at == '\0') {
      if (!quietQuotes) reporter_.report("Missing close quote", severity::kStop);
      break;
    }
    if (taken == kTakenLimit) {
      if (!quietQuotes) reporter_.report("Quoted string too long", severity::kStop);
      ++at;  // past the character that was not examined
      break;
    }
    char ch = *at++;
    if (ch == '"' && !escaped) {
      closed = true;
      break;
    }
    escaped = ch == '\\' && !escaped;
    if (taken < ScanContext::kStringSize) context.string[taken] = ch;
    ++taken;
  }
  context.string[taken < ScanContext::kStringSize ? taken : ScanContext::kStringSize] = '\0';
  // A closed string without a sigil says nothing and expands to itself:
  // it is kept, and later runs copy it from the line (see `fromCache`).
  // Any other is scanned and expanded anew each time the statement runs.
  if (closed && !StringStore::mayExpand(context.string)) return at;
  strings_.strexpand(context.string, ScanContext::kStringSize);
  impure_ = true;
  return at;
}

const char* Scanner::scanWord(ScanContext& context, const char* at, token::Code& code) {
  char first = foldLower(*at);
  for (const WordOperator& op : kWordOperators) {
    if (op.word[0] == first && prefixmatch(at, op.word)) {
      code = op.code;
      return at + op.length;
    }
  }
  // A longer name is cut without a message; the rest is the next token.
  code = token::kBareName;
  return symbols_.namescan(at, context.name, kNameLimit, false);
}

}  // namespace voq
