#include "interp/arguments.h"

#include <memory>
#include <new>

#include "base/shared_state.h"
#include "expr/evaluator.h"
#include "expr/expression_code.h"
#include "expr/scanner.h"
#include "expr/token_cache.h"
#include "platform/memory_budget.h"
#include "shell/reporter.h"
#include "vars/char_class.h"
#include "vars/string_store.h"
#include "vars/symbol_table.h"
#include "vars/text_ops.h"

namespace voq {

namespace {

constexpr const char* kCallConstruct = "proc/function call";

// The first character that the scanner would look at next, without
// moving: the blanks in front of it stay, so a call inside an expanded
// string leaves the text after it untouched. A pending token stands for
// its own first character.
char nextCharacter(const Scanner& scanner) {
  const ScanContext* context = scanner.top();
  if (context == nullptr) return '\0';
  switch (context->pending) {
    case token::kNone: break;
    case token::kLeftParen: return '(';
    case token::kEndOfText: return '\0';
    default: return '?';
  }
  const char* at = context->position;
  while (isWhite(*at)) ++at;
  return *at;
}

}  // namespace

Arguments::~Arguments() { argpopall(); }

// ---- reading

bool Arguments::parglist(int code) {
  ArgumentList* list = lists_.take(budget_);
  if (list == nullptr) {
    reporter_.reportOutOfMemory("parglist", "");
    return false;
  }
  list->first = nullptr;
  list->below = top_;
  top_ = list;
  ++depth_;

  Scanner& scanner = scanner_;
  char next = nextCharacter(scanner);
  if (next == '(') {
    // A kept '(' with an argument after it is passed over without reading.
    std::size_t at = 0;
    TokenCache* cache = scanner.keptAhead(at);
    if (cache != nullptr && at + 1 < cache->count) {
      const CachedToken& open = cache->tokens[at];
      const CachedToken& first = cache->tokens[at + 1];
      if (open.code == token::kLeftParen && !first.rescan && first.from == open.end &&
          first.code != token::kRightParen) {
        scanner.skipTo(at + 1);
        return readArguments(*list, true);
      }
    }
    scanner.lxaccept(token::kLeftParen);
    if (scanner.lxaccept(token::kRightParen)) return false;
    return readArguments(*list, true);
  }
  // In an expression a name without '(' takes no arguments: what follows
  // belongs to the expression.
  if (code == kCallInExpression || next == '\0') return false;
  return readArguments(*list, false);
}

bool Arguments::readArguments(ArgumentList& list, bool inParentheses) {
  Scanner& scanner = scanner_;
  ArgumentNode** end = &list.first;
  for (;;) {
    ArgumentNode* node = appendNode(end);
    if (node == nullptr) return false;
    end = &node->next;
    Kept kept = keptArgument(node->number, inParentheses);
    if (kept != Kept::kNone) {
      node->kind = token::kNumVariable;
      if (kept == Kept::kMore) continue;
      if (kept == Kept::kClosed) return true;
      break;
    }
    if (token::isStringOperand(scanner.gettok())) {
      takeString(*node);
    } else {
      if (!evaluator_.numexp(node->number, 0)) {
        reporter_.reportBadArgument(kCallConstruct, severity::kStop);
        return false;
      }
      node->kind = token::kNumVariable;
    }
    if (!scanner.lxaccept(token::kComma)) break;
  }

  if (inParentheses && !scanner.lxaccept(token::kRightParen)) {
    reporter_.reportBadArgument("proc/function call (missing right paren?)", severity::kStop);
    return false;
  }
  return true;
}

// A numeric argument of a kept line that evaluates without a word to say
// is read from the kept tokens: a lone number or existing variable before
// the ',' or the end of the list at once, any other as steps. A ',' after
// it is taken too, and so is a ')' that `closing` says ends the list;
// otherwise the token after it is left pending.
Arguments::Kept Arguments::keptArgument(std::int32_t& value, bool closing) {
  Scanner& scanner = scanner_;
  std::size_t at = 0;
  TokenCache* cache = scanner.keptAhead(at);
  // The end of the text is the last kept token: an argument is missing.
  if (cache == nullptr || at + 1 >= cache->count) return Kept::kNone;
  CachedToken* tokens = cache->tokens.get();
  CachedToken& first = tokens[at];
  const CachedToken& next = tokens[at + 1];
  bool alone = next.from == first.end && (next.code == token::kComma ||
                                          next.code == token::kRightParen ||
                                          next.code == token::kEndOfText);
  std::size_t after = at + 1;
  const Symbol* entry = nullptr;
  if (alone && first.code == token::kNumber) {
    value = first.value;
  } else if (alone && first.code == token::kNumVariable &&
             (entry = symbols_.sylookup(first.name, &first.symbol)) != nullptr) {
    value = entry->value;
  } else if (!evaluator_.keptValue(*cache, at, value, after)) {
    return Kept::kNone;
  }
  const CachedToken& following = tokens[after];
  if (following.from == tokens[after - 1].end) {
    if (following.code == token::kComma) {
      scanner.skipTo(after + 1);
      return Kept::kMore;
    }
    if (closing && following.code == token::kRightParen) {
      scanner.skipTo(after + 1);
      return Kept::kClosed;
    }
  }
  scanner.resumeAt(after);
  return Kept::kLast;
}

// ---- kept call lines

KeptCall* Arguments::planCall(TokenCache& cache, const char* text) {
  cache.callLooked = true;
  KeptCall call;
  if (planArguments(cache, text, call)) cache.call = std::make_unique<KeptCall>(call);
  return cache.call.get();
}

// The arguments are read as `parglist` reads them from kept tokens, and
// only a list that it would read from them without a word to say is
// planned: in parentheses (after a '(' that the scanner would pass over) or
// without them, each a lone number or numeric variable, or an expression
// made into steps, followed on at once by its ',' and, after the last one,
// by the ')' that closes the list and the end of the text.
bool Arguments::planArguments(TokenCache& cache, const char* text, KeptCall& call) {
  CachedToken* tokens = cache.tokens.get();
  std::size_t count = cache.count;
  const CachedToken& name = tokens[0];
  if (count < 2 || name.rescan || name.from != 0 ||
      (name.code != token::kBareName && !name.function)) {
    return false;
  }
  // What follows the name decides, as in `parglist`.
  const char* rest = text + name.end;
  while (isWhite(*rest)) ++rest;
  bool inParentheses = *rest == '(';
  std::size_t index = 1;
  if (inParentheses) {
    if (count < 3) return false;
    const CachedToken& open = tokens[1];
    const CachedToken& first = tokens[2];
    if (open.code != token::kLeftParen || first.rescan || first.from != open.end ||
        first.code == token::kRightParen) {
      return false;
    }
    index = 2;
  } else if (*rest == '\0') {
    call.count = 0;
    call.end = 1;
    return tokens[1].code == token::kEndOfText;
  }
  for (;;) {
    if (call.count == KeptCall::kMostArguments || index + 1 >= count) return false;
    CachedToken& first = tokens[index];
    if (first.rescan || first.from != tokens[index - 1].end) return false;
    const CachedToken& next = tokens[index + 1];
    bool alone = next.from == first.end && (next.code == token::kComma ||
                                            next.code == token::kRightParen ||
                                            next.code == token::kEndOfText);
    KeptCall::Argument& argument = call.arguments[call.count++];
    argument.start = static_cast<std::uint16_t>(index);
    std::size_t after = index + 1;
    if (alone && first.code == token::kNumber) {
      argument.source = KeptCall::Source::kNumber;
    } else if (alone && first.code == token::kNumVariable) {
      argument.source = KeptCall::Source::kVariable;
    } else {
      if (first.expression == expression::kNotTried) {
        first.expression = compileExpression(cache, index);
      }
      if (first.expression < 0) return false;
      argument.source = KeptCall::Source::kSteps;
      const ExpressionStep* step = cache.expressions.steps.data() + first.expression;
      while (step->op != ExpressionStep::Op::kEnd) ++step;
      after = static_cast<std::size_t>(step->value);
      if (after <= index || after >= count) return false;
    }
    argument.after = static_cast<std::uint16_t>(after);
    const CachedToken& following = tokens[after];
    bool joined = following.from == tokens[after - 1].end;
    if (joined && following.code == token::kComma) {
      index = after + 1;
      continue;
    }
    if (inParentheses) {
      if (!joined || following.code != token::kRightParen || after + 1 >= count) return false;
      ++after;
    }
    call.end = static_cast<std::uint16_t>(after);
    return tokens[after].code == token::kEndOfText;
  }
}

bool Arguments::keptSteps(TokenCache& cache, const KeptCall::Argument& argument,
                          std::int32_t& value) const {
  std::size_t after = 0;
  return evaluator_.keptValue(cache, argument.start, value, after) && after == argument.after;
}

void Arguments::pushKept(const KeptCall& call, const std::int32_t* values) {
  ArgumentList* list = lists_.take(budget_);
  if (list == nullptr) {
    reporter_.reportOutOfMemory("parglist", "");
    return;
  }
  list->first = nullptr;
  list->below = top_;
  top_ = list;
  ++depth_;
  ArgumentNode** end = &list->first;
  for (std::size_t n = 0; n < call.count; ++n) {
    ArgumentNode* node = appendNode(end);
    if (node == nullptr) {
      // Where reading that argument would have begun.
      scanner_.skipTo(call.arguments[n].start);
      return;
    }
    end = &node->next;
    node->kind = token::kNumVariable;
    node->number = values[n];
  }
  scanner_.skipTo(call.end);
}

bool Arguments::keptHeader(TokenCache& header, int op, std::size_t count) {
  CachedToken* tokens = header.tokens.get();
  // The name, passed over as `Procedures::header` passes a kept one.
  const CachedToken& name = tokens[0];
  if (header.count < 2 || name.rescan || name.from != 0 || !name.function ||
      !symbols_.syremembers(&name.symbol) || name.symbol.entry == nullptr ||
      name.symbol.entry->level != op) {
    return false;
  }
  if (count == 0) return tokens[1].code == token::kEndOfText;
  // The list, as `bindKept` finds it ahead.
  const CachedToken& open = tokens[1];
  if (open.rescan || open.from != name.end) return false;
  if (header.parametersAt != 1) {
    header.parametersAt = 1;
    header.parameters = static_cast<std::uint16_t>(plainParameters(header, 1));
  }
  if (header.parameters != count) return false;
  for (std::size_t n = 0; n < count; ++n) {
    if (tokens[2 + 2 * n].code != token::kNumVariable) return false;
  }
  return tokens[2 + 2 * count].code == token::kEndOfText;
}

void Arguments::bindHeader(TokenCache& header, const std::int32_t* values, std::size_t count) {
  int depth = shared_.callDepth;
  CachedToken* parameter = header.tokens.get() + 2;
  for (std::size_t n = 0; n < count; ++n, parameter += 2) {
    symbols_.sydefkept(parameter->name, values[n], depth, parameter->symbol);
  }
  giveList(count);
}

// Kept apart so that its buffer is on the native stack only while a string
// argument is read, not during every call made in an argument list.
void Arguments::takeString(ArgumentNode& node) {
  Scanner& scanner = scanner_;
  token::Code code = scanner.gettok();
  char value[Evaluator::kStringSize + 1];
  evaluator_.strval(value);
  // A function call consumed itself.
  if (code != token::kStrFunction) scanner.eattok();
  node.string = strings_.strsave(value);
  node.kind = token::kStrVariable;
}

ArgumentNode* Arguments::appendNode(ArgumentNode** end) {
  ArgumentNode* node = nodes_.take(budget_);
  if (node == nullptr) {
    reporter_.reportOutOfMemory("parglist ", "ap");
    return nullptr;
  }
  *node = ArgumentNode{};
  *end = node;
  return node;
}

// ---- binding

bool Arguments::parbind() {
  const ArgumentNode* cursor = top_ != nullptr ? top_->first : nullptr;
  if (!bindKept(cursor) && !bindParameters(cursor)) return false;
  argpop();
  return true;
}

// A kept header whose parameter list is plain, '(' name {',' name} ')',
// with a parameter of the right kind for each argument, binds them
// straight from its kept tokens. Any other list is left untouched for
// the token path, which says what is wrong with it.
bool Arguments::bindKept(const ArgumentNode* cursor) {
  std::size_t open = 0;
  TokenCache* cache = scanner_.keptAhead(open);
  if (cache == nullptr || cursor == nullptr) return false;
  if (cache->parametersAt != open) {
    cache->parametersAt = static_cast<std::uint16_t>(open);
    cache->parameters = static_cast<std::uint16_t>(plainParameters(*cache, open));
  }
  std::size_t count = cache->parameters;
  if (count == 0) return false;
  CachedToken* tokens = cache->tokens.get();
  const ArgumentNode* node = cursor;
  for (std::size_t n = 0; n < count; ++n, node = node->next) {
    if (node == nullptr || tokens[open + 1 + 2 * n].code != node->kind) return false;
  }
  if (node != nullptr) return false;

  int depth = shared_.callDepth;
  std::size_t parameter = open + 1;
  for (node = cursor; node != nullptr; node = node->next, parameter += 2) {
    CachedToken& kept = tokens[parameter];
    if (node->kind == token::kNumVariable) {
      symbols_.sydefnum(kept.name, node->number, depth, &kept.symbol);
    } else {
      symbols_.sydefstr(kept.name, node->string, depth, &kept.symbol);
    }
  }
  // On from the token after the ')', read when it is asked for.
  scanner_.skipTo(parameter);
  return true;
}

// How many parameters the list at `open` names when it is plain: each
// name kept, of a variable, and followed on at once by its ',' or by the
// ')' that ends the list, read on from the token before as the scanner
// would. 0 for any other list.
std::size_t Arguments::plainParameters(const TokenCache& cache, std::size_t open) {
  const CachedToken* tokens = cache.tokens.get();
  if (tokens[open].code != token::kLeftParen) return 0;
  std::size_t at = open;
  for (;;) {
    if (at + 2 >= cache.count) return 0;
    const CachedToken& parameter = tokens[at + 1];
    const CachedToken& after = tokens[at + 2];
    if (parameter.rescan || parameter.from != tokens[at].end || after.from != parameter.end ||
        (parameter.code != token::kNumVariable && parameter.code != token::kStrVariable)) {
      return 0;
    }
    at += 2;
    if (after.code == token::kRightParen) return (at - open) / 2;
    if (after.code != token::kComma) return 0;
  }
}

bool Arguments::bindParameters(const ArgumentNode* cursor) {
  Scanner& scanner = scanner_;
  Reporter& reporter = reporter_;
  token::Code code = scanner.gettok();
  if (cursor == nullptr && code == token::kEndOfText) return true;
  if (!scanner.lxaccept(token::kLeftParen)) {
    reporter.report("Missing '(' in paramlist.", severity::kStop);
    return false;
  }
  // "()" takes no arguments.
  if (cursor == nullptr && scanner.lxaccept(token::kRightParen)) return true;

  int depth = shared_.callDepth;
  int number = 0;
  do {
    ++number;
    if (cursor == nullptr) {
      reporter.report("Not enough args in proc/function call", severity::kStop);
      return false;
    }
    if (scanner.gettok() != cursor->kind) {
      reporter.reportNumber("Arg %d doesn't match parameter", number, severity::kStop);
      return false;
    }
    // Defined from the scanned name in place, then consumed; a kept
    // parameter's hint knows its bucket.
    const char* name = scanner.top()->name;
    SymbolHint* hint = scanner.pendingHint();
    if (cursor->kind == token::kNumVariable) {
      symbols_.sydefnum(name, cursor->number, depth, hint);
    } else {
      symbols_.sydefstr(name, cursor->string, depth, hint);
    }
    scanner.eattok();
    cursor = cursor->next;
  } while (scanner.lxaccept(token::kComma));

  if (!scanner.lxaccept(token::kRightParen)) {
    reporter.report("Missing ')' in paramlist", severity::kStop);
    return false;
  }
  if (cursor != nullptr) {
    reporter.report("Too many args in proc/function call", severity::kStop);
    return false;
  }
  return true;
}

// ---- the top list

const ArgumentNode* Arguments::node(int n) const {
  if (top_ == nullptr || n < 1) return nullptr;
  const ArgumentNode* node = top_->first;
  while (node != nullptr && --n > 0) node = node->next;
  return node;
}

int Arguments::argcount() const {
  int count = 0;
  for (const ArgumentNode* n = top_ != nullptr ? top_->first : nullptr; n != nullptr; n = n->next) {
    ++count;
  }
  return count;
}

token::Code Arguments::argkind(int n) const {
  const ArgumentNode* found = node(n);
  return found != nullptr ? found->kind : token::kUnknownChar;
}

std::int32_t Arguments::argnum(int n) const {
  const ArgumentNode* found = node(n);
  return found != nullptr ? found->number : 0;
}

void Arguments::argstr(char* buffer, int n) const {
  const ArgumentNode* found = node(n);
  strcopy(buffer, found != nullptr && found->string != nullptr ? found->string : "",
          Evaluator::kStringSize);
}

void Arguments::argpop() {
  ArgumentList* list = top_;
  if (list == nullptr) return;
  top_ = list->below;
  --depth_;
  while (list->first != nullptr) {
    ArgumentNode* node = list->first;
    list->first = node->next;
    if (node->string != nullptr) {
      strings_.strfree(node->string);
      node->string = nullptr;
    }
    nodes_.give(node, budget_);
  }
  lists_.give(list, budget_);
}

void Arguments::argpopall() {
  while (top_ != nullptr) argpop();
}

}  // namespace voq
