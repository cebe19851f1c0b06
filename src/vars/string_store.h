// The string store: saved copies of texts, the escaped form, and the
// expansion of references ($name, #name, *name(...)) inside texts. Every
// operation works in place in a caller's buffer whose size is given in
// characters, not counting the terminating NUL: a buffer of size n holds
// n characters and the NUL.
//
// Escaped form: a backslash makes the next character literal. A sigil
// ('$', '#', '*') that follows an even number of backslashes and is
// directly followed by a letter is a reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "base/limits.h"
#include "vars/split_text.h"
#include "vars/symbol_table.h"

namespace voq {

class Host;
class Reporter;

// Calls the function whose reference begins at `reference` (its '*', the
// name and an optional argument list in parentheses) as the `call`
// statement would. On success stores the number of characters of
// `reference` that the call took (up to its closing parenthesis) and the
// text the function left in the string-result buffer, and returns true.
// False when no call was made. The procedure machinery installs it.
using FunctionCaller =
    std::function<bool(const char* reference, std::size_t& consumed, std::string_view& result)>;

class StringStore {
 public:
  static constexpr std::size_t kTextSize = voq::kTextSize;  // the working buffers' size
  static constexpr int kReplacementLimit = 2000;  // per expansion
  // An expansion may start others: a subscript in it whose quoted strings
  // or string comparisons are expanded, a built-in function's arguments.
  // Each of those counts its own replacements, so a value that refers to
  // itself through such a text doubles the work at every level without
  // any one expansion reaching its limit. The outermost expansion and all
  // it starts together stop at this many replacements.
  static constexpr int kNestedReplacementLimit = 10 * kReplacementLimit;

  // The expansions in progress, one inside another: how many, and the
  // replacements they made together since the outermost began (past the
  // limit once the limit was reported).
  struct Nesting {
    int depth = 0;
    int replacements = 0;
  };
  // Sets the expansions in progress aside: those begun from now on start
  // afresh until `resumeExpansions` brings these back. A procedure run by
  // a function reference in a text expands its statements' texts this way.
  Nesting setAsideExpansions() {
    Nesting outer = nesting_;
    nesting_ = Nesting{};
    return outer;
  }
  void resumeExpansions(Nesting outer) { nesting_ = outer; }

  StringStore(Host& host, Reporter& reporter, SymbolTable& symbols)
      : host_(host), reporter_(reporter), symbols_(symbols) {}
  ~StringStore();
  StringStore(const StringStore&) = delete;
  StringStore& operator=(const StringStore&) = delete;

  // A saved copy of `text` (nullptr: the empty text), charged at its length
  // plus one. nullptr after "Out of memory in strsave<text>." when the
  // budget is spent.
  char* strsave(const char* text);
  // Releases a saved copy (nullptr does nothing).
  void strfree(char* saved);
  // Replaces the saved copy `old` by a saved copy of `text`, which may lie
  // inside `old`; the old copy's charge is given back first.
  char* strresave(char* old, const char* text);
  // The same for an old copy of `oldLength` characters (nullptr: none)
  // and a text without NUL whose length is known.
  char* strresave(char* old, std::size_t oldLength, std::string_view text);

  // Puts a backslash before every '\', '*', '#' and '$'. When the result
  // would not fit: "String too long - truncated <%s>" (warning) and as much
  // escaped text as fits, never a backslash without its character.
  // Returns the escaped text's length; `plain`, when given, tells whether
  // the text held none of those characters (and so is left as it was).
  std::size_t strescape(char* buffer, std::size_t size, bool* plain = nullptr);
  // Replaces references by their values, again and again (nested and
  // indirect references). True when at least one reference was replaced
  // and the expansion ran to its end.
  // Ctrl-C ends the interpreter at the next replacement.
  bool strexpand(char* buffer, std::size_t size);
  // Whether expanding `text` can change it: only a text with a sigil can.
  static bool mayExpand(const char* text);
  // The same for a text whose length is known; `length` becomes the
  // result's.
  bool strexpand(char* buffer, std::size_t size, std::size_t& length);
  // Splits `text` (at most kTextSize characters) for `strexpandSplit`.
  // False when it holds what only `strexpand` handles: a function
  // reference, a subscript, a reference right after a sigil.
  bool strsplit(std::string_view text, SplitText& split);
  // The split of a kept line's text: made by the first call (while
  // `looked` is false) from the text `textOf()` gives, and kept in
  // `split`; nullptr when the text holds what only `strexpand` handles.
  template <typename TextOf>
  SplitText* keptSplit(bool& looked, std::unique_ptr<SplitText>& split, TextOf textOf) {
    if (!looked) [[unlikely]] {
      looked = true;
      split = makeSplit(textOf());
    }
    return split.get();
  }
  std::unique_ptr<SplitText> makeSplit(std::string_view text);
  // Expands the text `split` was made from (`text`, which is not read
  // past its length) into `buffer` exactly as `strexpand` expands a copy
  // of it, when that takes only appending: no value holds a sigil or a
  // backslash, and the text stays within `size` at every replacement.
  // False otherwise, and then nothing but the buffer has changed: the
  // caller expands a copy with `strexpand`, which says what it says.
  // `plain` tells whether the result holds no character escaping marks.
  bool strexpandSplit(const char* text, SplitText& split, char* buffer, std::size_t size,
                      std::size_t& length, bool& plain);
  // `strexpand`, then removes the escaping backslashes. True when the text
  // ended in a lone backslash (which is removed).
  bool strrender(char* buffer, std::size_t size);
  // Removes the escaping backslashes of an expanded text: what `strrender`
  // does after the expansion.
  static bool strunescape(char* buffer);
  // Replaces `count` characters at `position` by `text`. True when the
  // result had to be cut ("Expanded string too long... truncated.", the
  // text then ends after size - 1 characters).
  bool strreplace(char* buffer, std::size_t size, std::size_t position, std::size_t count,
                  std::string_view text);
  // Inserts `prefix` in front of the buffer's text; a result longer than the
  // size gives "Prefixed string too long... truncated." and is cut.
  void strprefix(std::string_view prefix, char* buffer, std::size_t size);

  // Until a caller is installed, function references stay in the text as
  // written, like references to undefined names.
  void setFunctionCaller(FunctionCaller call) { callFunction_ = std::move(call); }

 private:
  bool insertCallResult(char* buffer, std::size_t size, std::size_t at, std::size_t consumed,
                        std::string_view result);
  // `strreplace` on a text whose length is known; `length` becomes the
  // result's.
  bool splice(char* buffer, std::size_t size, std::size_t& length, std::size_t position,
              std::size_t count, std::string_view text);
  // `strsave` of a text without NUL whose length is known.
  char* saveCopy(std::string_view text);
  // The entry a reference's name (sigil first) finds now; `written` is
  // the reference as the text has it, after its sigil, which chooses
  // where the name is remembered.
  const Symbol* lookupReference(const char* name, std::string_view written);

  // Saved strings live in blocks of 8, 16, ... 512 bytes; a released block
  // waits on the list of its size for the next saved string that fits, so
  // assigning a string variable over and over allocates nothing.
  static constexpr int kBlockSizes = 7;
  static int blockSizeClass(std::size_t bytes);
  char* takeBlock(std::size_t bytes);
  void giveBackBlock(char* block, std::size_t bytes);

  // Whether the expansions in progress may make one more replacement.
  bool mayReplace(int& budget);

  Host& host_;
  Reporter& reporter_;
  SymbolTable& symbols_;
  FunctionCaller callFunction_;
  Nesting nesting_;
  // The names that references in texts used lately, each with the entry
  // it found, remembered while the name's bucket is unchanged (see
  // SymbolHint): texts refer to the same few names again and again.
  struct RecentReference {
    char name[voq::kNameSize] = {};
    SymbolHint hint;
  };
  static constexpr std::size_t kRecentReferences = 16;
  RecentReference recent_[kRecentReferences];
  char* freeBlocks_[kBlockSizes] = {};
};

}  // namespace voq
