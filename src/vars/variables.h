// The predefined variables and the five access operations through which
// statements read and write variable values. Names are passed exactly as
// stored: sigil, lower case, subscript digits applied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/limits.h"
#include "vars/symbol_table.h"

namespace voq {

class Host;
class Console;
class Reporter;
class Shell;
class StringStore;

class Variables {
 public:
  static constexpr std::size_t kValueSize = kTextSize;  // getstr's destination holds 257 bytes

  Variables(Host& host, Console& console, Reporter& reporter, Shell& shell, StringStore& strings,
            SymbolTable& symbols)
      : host_(host), console_(console), reporter_(reporter), shell_(shell), strings_(strings),
              symbols_(symbols) {}

  // Creates $prompt, $blank, $null, $newline, $version, #paged, #case,
  // #sstep, $path, $screentype and $cmdline, in that order, at the
  // predefined level. Needs the screen type and the shell's command line.
  void createPredefined();

  // Each takes an optional hint (see SymbolHint) that saves the lookup of
  // the name while the symbol table is unchanged.

  // The value; "Undefined variable <%s>" (135) and 0 when there is none.
  std::int32_t getnum(const char* name, SymbolHint* hint = nullptr);
  // Sets the value, creating a global when there is none. Inline, as
  // every numeric assignment runs it.
  void setnum(const char* name, std::int32_t value, SymbolHint* hint = nullptr) {
    Symbol* entry = symbols_.sylookup(name, hint);
    if (entry == nullptr) [[unlikely]] entry = symbols_.syplace(name, level::kGlobal);
    if (entry) entry->value = value;
  }
  // value = factor * value + addend, modulo 2^32; "Undefined variable <%s>"
  // (135) and no change when there is none.
  void addnum(const char* name, std::int32_t factor, std::int32_t addend,
              SymbolHint* hint = nullptr) {
    Symbol* entry = symbols_.sylookup(name, hint);
    if (entry == nullptr) [[unlikely]] {
      reportUndefined(name);
      return;
    }
    // Modulo 2^32: unsigned arithmetic wraps, and the conversion back is exact.
    std::uint32_t result = static_cast<std::uint32_t>(factor) * static_cast<std::uint32_t>(entry->value) +
                           static_cast<std::uint32_t>(addend);
    entry->value = static_cast<std::int32_t>(result);
  }
  // Copies at most 256 characters of the value (escaped form) into
  // `destination` (257 bytes); an undefined name reads as itself.
  void getstr(char* destination, const char* name, SymbolHint* hint = nullptr);
  // Stores a saved copy of the (escaped) text, creating a global when there
  // is none.
  void setstr(const char* name, const char* text, SymbolHint* hint = nullptr);
  // The same for a text without NUL whose length is known; `plain` when
  // the caller knows it holds no '\\', '$', '#' or '*'.
  void setstr(const char* name, std::string_view text, SymbolHint* hint = nullptr, bool plain = false);

  // `#paged` for the console's page-full check.
  std::int32_t pagedSwitch();

 private:
  // "Undefined variable <%s>" (135).
  void reportUndefined(const char* name);

  Host& host_;
  Console& console_;
  Reporter& reporter_;
  Shell& shell_;
  StringStore& strings_;
  SymbolTable& symbols_;
  bool readingPaged_ = false;
};

}  // namespace voq
