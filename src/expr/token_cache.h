// What the scanner found in a code line, kept so that running the line
// again reads its tokens instead of scanning its text. A token is kept
// only when scanning it again would give the same token and say nothing:
// operators, numbers, word operators, bare names, and variable and
// function names without a subscript. A quoted string (expanded at each
// use) or a subscripted name (evaluated at each use) is kept only as a
// mark that the text there is scanned anew, so every message still comes
// at the same point, with the same position and context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "expr/expression_code.h"
#include "expr/tokens.h"
#include "vars/split_text.h"
#include "vars/symbol_table.h"

namespace voq {

struct CachedToken {
  std::uint16_t from = 0;  // offset where its scan began, blanks before it included
  std::uint16_t at = 0;    // offset of the token's first character
  std::uint16_t end = 0;   // offset just after it
  token::Code code = token::kNone;
  bool rescan = false;     // scanned anew at each use
  bool named = false;      // carries a name
  bool function = false;   // a function's name: its kind comes from the label
  std::int32_t value = 0;
  char name[Symbol::kNameSize] = {};
  // A variable's or function's entry, remembered while the symbol table is
  // unchanged.
  SymbolHint symbol;
  // Where the steps of the numeric expression that begins here start in
  // the line's list, or expression::kNotTried / kNotCompiled.
  std::int32_t expression = expression::kNotTried;
};

// What the kept tokens of a `call` line hold, found once from them: the
// called name first, then plain numeric arguments, each a number, a
// variable or steps, up to the end of the text.
struct KeptCall {
  static constexpr std::size_t kMostArguments = 8;
  enum class Source : std::uint8_t { kNumber, kVariable, kSteps };
  struct Argument {
    Source source;
    std::uint16_t start;  // its first token
    std::uint16_t after;  // the token after it, its ',' or ')' or the end
  };
  std::size_t count = 0;
  std::uint16_t end = 0;  // the end of the text
  Argument arguments[kMostArguments];
  // The kept header line that the call last bound for its run, with the
  // code line it is and the code array's edits then: while no line has
  // changed, the same header needs no second look at its tokens.
  mutable TokenCache* header = nullptr;
  mutable int headerLine = 0;
  mutable std::uint32_t headerEdits = 0;
};

// The tokens of one code line, from its first to its end of text.
struct TokenCache {
  explicit TokenCache(std::size_t size) : count(size), tokens(new CachedToken[size]) {}
  std::size_t count;
  std::unique_ptr<CachedToken[]> tokens;
  // The line's numeric expressions as steps, made at their first run from
  // these tokens.
  ExpressionSteps expressions;
  // Whether the line is a numeric assignment `#name op ...` whose target
  // and operator follow on from the start: the operator's token code,
  // token::kNone when it is not, or kNotLooked before the first look.
  static constexpr token::Code kNotLooked = 255;
  token::Code assignment = kNotLooked;
  // A `$name=text` or `write` line's text split at its references, made
  // at the line's first kept run; `splitLooked` without a split when the
  // text has what only a full expansion handles.
  bool splitLooked = false;
  std::unique_ptr<SplitText> split;
  // A `call` line's arguments as `KeptCall` finds them, once looked at
  // (`callLooked`); nullptr when they are read from the tokens.
  bool callLooked = false;
  std::unique_ptr<KeptCall> call;
  // The calls in the line's sums of calls (CallTerm::call) whose arguments
  // are plain numeric ones, laid out as a `call` line's are.
  std::vector<KeptCall> sumCalls;
  // A header line's parameter list, once looked at from the token at
  // `parametersAt` (its '('): how many parameters a plain list names, 0
  // when the list is not plain.
  static constexpr std::uint16_t kNowhere = 0xFFFF;
  std::uint16_t parametersAt = kNowhere;
  std::uint16_t parameters = 0;
};

}  // namespace voq
