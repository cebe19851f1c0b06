// Argument lists: every call in progress whose parameters are not bound
// yet has one, newest on top. Arguments are passed by value: a numeric
// argument is the value of an expression, a string argument a saved copy
// of a string (escaped form). The caller reads a list from the text after
// the called name (`parglist`); the called procedure's header binds it to
// its parameters (`parbind`), which pops it. The built-in functions read
// their arguments through the same list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/record_pool.h"
#include "platform/memory_budget.h"
#include "expr/token_cache.h"
#include "expr/tokens.h"
#include "loader/opcodes.h"
#include "shell/build_config.h"

namespace voq {

class MemoryBudget;
struct SharedState;
class Reporter;
class Scanner;
class Evaluator;
class StringStore;
class SymbolTable;

struct ArgumentNode {
  // The token code of the parameter that takes it: `#` numeric, `$` string;
  // "unknown character" while the node is still empty.
  token::Code kind = token::kUnknownChar;
  std::int32_t number = 0;       // a numeric argument's value
  char* string = nullptr;        // a string argument's saved copy
  ArgumentNode* next = nullptr;
};

struct ArgumentList {
  ArgumentNode* first = nullptr;
  ArgumentList* below = nullptr;
};

class Arguments {
 public:
  // The call codes: the `call` statement, and a call from inside an
  // expression or an expanded string.
  static constexpr int kCallStatement = opcode::kCall;
  static constexpr int kCallInExpression = 108;
  // As DOS held them: a list is two pointers; a node the kind, the
  // number and two pointers (far in the large build, near in the small).
  static constexpr std::size_t kPointerBytes = build::kSmall ? 2 : 4;
  static constexpr std::size_t kListBytes = 2 * kPointerBytes;
  static constexpr std::size_t kNodeBytes = 1 + 4 + 2 * kPointerBytes;

  Arguments(MemoryBudget& budget, SharedState& shared, Reporter& reporter, Scanner& scanner,
            Evaluator& evaluator, StringStore& strings, SymbolTable& symbols)
      : budget_(budget), shared_(shared), reporter_(reporter), scanner_(scanner),
        evaluator_(evaluator), strings_(strings), symbols_(symbols) {}
  ~Arguments();
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  // Pushes a new list and fills it from the text after the called name:
  // in parentheses, or for a `call` statement also without them up to
  // the end of the statement. True when arguments were read; false when
  // there were none or an error was reported.
  bool parglist(int code);
  // Binds the top list to the parameter list that follows the name in a
  // header line, then pops it. False after a reported mismatch; the list
  // then stays until `argpopall`.
  bool parbind();

  // A `call` line whose kept tokens are the called name and plain numeric
  // arguments (see KeptCall): what they are, found at the first look at
  // the line (`text`); nullptr when the line reads its arguments from the
  // tokens.
  KeptCall* keptCall(TokenCache& cache, const char* text) {
    if (cache.callLooked) return cache.call.get();
    return planCall(cache, text);
  }
  // The values of those arguments as the variables are now, when each
  // evaluates without a word to say.
  bool keptValues(TokenCache& cache, const KeptCall& call, std::int32_t* values) const {
    CachedToken* tokens = cache.tokens.get();
    for (std::size_t n = 0; n < call.count; ++n) {
      const KeptCall::Argument& argument = call.arguments[n];
      CachedToken& first = tokens[argument.start];
      if (argument.source == KeptCall::Source::kNumber) {
        values[n] = first.value;
      } else if (argument.source == KeptCall::Source::kVariable) {
        const Symbol* entry = symbols_.sylookup(first.name, &first.symbol);
        if (entry == nullptr) return false;
        values[n] = entry->value;
      } else if (!keptSteps(cache, argument, values[n])) {
        return false;
      }
    }
    return true;
  }
  // Pushes the list of those values as `parglist` would, taking the list
  // and its nodes in the same order, and goes on at the end of the line.
  void pushKept(const KeptCall& call, const std::int32_t* values);

  // A header line kept with a plain list of `count` numeric parameters
  // and nothing after it, whose name still remembers its label of the
  // header's kind `op`, as `parbind` would bind it from the kept tokens.
  bool keptHeader(TokenCache& header, int op, std::size_t count);
  // The memory a list of `count` arguments takes.
  static constexpr std::size_t listBytes(std::size_t count) { return kListBytes + count * kNodeBytes; }
  bool fits(std::size_t bytes) const { return budget_.largestFree() >= bytes; }
  // A list handed straight to the header that `keptHeader` accepted: its
  // memory taken as one when the call pushes it, and given back as one
  // when the header has bound it or the run has not reached the header.
  void takeList(std::size_t count) { budget_.charge(listBytes(count)); }
  void giveList(std::size_t count) { budget_.release(listBytes(count)); }
  // Defines the parameters of that header from the values, at the call
  // depth, as `parbind` would.
  void bindHeader(TokenCache& header, const std::int32_t* values, std::size_t count);

  // The top list: number of arguments, and kind, number and string of
  // argument n (counted from 1). A missing argument reads as kind
  // "unknown character", 0 and the empty text.
  int argcount() const;
  token::Code argkind(int n) const;
  std::int32_t argnum(int n) const;
  // Copies at most 256 characters of argument n's string into `buffer`
  // (257 bytes).
  void argstr(char* buffer, int n) const;

  // Unlinks the top list and frees its nodes and their saved strings.
  void argpop();
  // Pops every list.
  void argpopall();
  // Lists on the stack.
  int depth() const { return depth_; }

 private:
  // Reads the arguments after the opening of the list; `inParentheses`
  // says whether a ')' must close it.
  bool readArguments(ArgumentList& list, bool inParentheses);
  // What `keptArgument` read: nothing (the argument is read from its
  // tokens), an argument and the ',' after it, the last argument, or the
  // last argument and the ')' that closes the list.
  enum class Kept { kNone, kMore, kLast, kClosed };
  Kept keptArgument(std::int32_t& value, bool closing);
  // Reads a string operand into the node as a saved copy.
  [[gnu::noinline]] void takeString(ArgumentNode& node);
  // Links an empty node at `end`, the last link of a list, charged to the
  // memory budget; nullptr after the out-of-memory report.
  ArgumentNode* appendNode(ArgumentNode** end);
  const ArgumentNode* node(int n) const;
  KeptCall* planCall(TokenCache& cache, const char* text);
  bool keptSteps(TokenCache& cache, const KeptCall::Argument& argument, std::int32_t& value) const;
  bool planArguments(TokenCache& cache, const char* text, KeptCall& call);
  bool bindKept(const ArgumentNode* cursor);
  static std::size_t plainParameters(const TokenCache& cache, std::size_t open);
  bool bindParameters(const ArgumentNode* cursor);

  MemoryBudget& budget_;
  SharedState& shared_;
  Reporter& reporter_;
  Scanner& scanner_;
  Evaluator& evaluator_;
  StringStore& strings_;
  SymbolTable& symbols_;
  ArgumentList* top_ = nullptr;
  int depth_ = 0;  // lists on the stack
  // Popped lists and nodes, kept for the next call.
  RecordPool<ArgumentList, &ArgumentList::below> lists_{kListBytes};
  RecordPool<ArgumentNode, &ArgumentNode::next> nodes_{kNodeBytes};
};

}  // namespace voq
