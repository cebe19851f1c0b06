#include "loader/preprocessor.h"

#include <cstring>

#include "shell/build_config.h"
#include "shell/reporter.h"
#include "vars/char_class.h"
#include "vars/string_store.h"
#include "vars/symbol_table.h"
#include "vars/text_ops.h"

namespace voq {

namespace {

char* skipWhite(char* at) {
  while (isWhite(*at)) ++at;
  return at;
}

// The decimal number of '.pragma prep': blanks and tabs, an optional sign,
// digits up to the first other character; no digits give 0. A number
// beyond the 16-bit range keeps its sign at the range's end.
std::int16_t prepNumber(const char* at) {
  while (*at == ' ' || *at == '\t') ++at;
  bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  std::int32_t value = 0;
  for (; isDigit(*at); ++at) {
    value = value * 10 + (*at - '0');
    if (value > 32768) value = 32768;
  }
  if (negative) return static_cast<std::int16_t>(-value);
  return static_cast<std::int16_t>(value > 32767 ? 32767 : value);
}

}  // namespace

void Preprocessor::preprocess(char* line, std::size_t room) {
  if constexpr (build::kSmall) return;
  if (line[0] == '.') {
    char* word = line + 1;
    if (prefixmatch(word, "define")) {
      defineOrRemove(line, word + 6, room, true);
      return;
    }
    if (prefixmatch(word, "undef")) {
      char* at = word + 5;
      if (prefixmatch(at, "ine")) at += 3;
      defineOrRemove(line, at, room, false);
      return;
    }
    if (prefixmatch(word, "pragma")) {
      pragma(word + 6);
      line[0] = '\0';
      return;
    }
  }
  substituteConstants(line, room);
}

void Preprocessor::defineOrRemove(char* line, char* at, std::size_t room, bool define) {
  at = skipWhite(at);
  if (at[0] != '.' || !isLetter(at[1])) {
    reporter_.reportText("Bad constant name:\n%s", line, severity::kStop);
    line[0] = '\0';
    return;
  }
  SymbolTable& symbols = symbols_;
  char name[Symbol::kNameSize] = ".";
  char* value = line + (symbols.namescan(at + 1, name + 1, SymbolTable::kNameLimit, false) - line);
  if (!define) {
    if (symbols.syexists(name)) {
      symbols.sydelete(name);
      --constantCount;
    }
  } else if (symbols.syexists(name)) {
    reporter_.reportText("Redefined name %s (ignored)", name, severity::kWarning);
  } else {
    // One blank separates the name from its text; any further blanks
    // belong to the text.
    if (*value == ' ') ++value;
    substituteConstants(value, room - static_cast<std::size_t>(value - line));
    if (symbols.sydefstr(name, value, level::kGlobal)) ++constantCount;
  }
  line[0] = '\0';
}

void Preprocessor::pragma(char* at) {
  at = skipWhite(at);
  if (prefixmatch(at, "prep")) {
    prepLevel = prepNumber(at + 4);
  } else if (prefixmatch(at, "token")) {
    tokenPragma = true;
  } else if (prefixmatch(at, "no_case_map")) {
    noCaseMap = true;
  }
  // Any other word is passed over in silence.
}

void Preprocessor::substituteConstants(char* text, std::size_t room) {
  if (constantCount == 0 || room == 0) return;
  SymbolTable& symbols = symbols_;
  int replacements = 0;
  char* from = text;
  while (char* dot = std::strchr(from, '.')) {
    char name[Symbol::kNameSize] = ".";
    const char* end = symbols.namescan(dot + 1, name + 1, SymbolTable::kNameLimit, false);
    const Symbol* constant = symbols.sylookup(name);
    if (!constant) {
      from = text + (end - text);
      continue;
    }
    if (++replacements > kReplacementLimit) {
      reporter_.report("Runaway constant substitution... stopped.", severity::kWarning);
      return;
    }
    // A line that overflows is cut after room - 1 characters; the
    // replacement may pass them by the byte beyond the room for a moment.
    std::size_t position = static_cast<std::size_t>(dot - text);
    std::size_t length = static_cast<std::size_t>(end - dot);
    if (strings_.strreplace(text, room, position, length, constant->textOrEmpty())) {
      return;
    }
    // The value may name constants too: search again from the start.
    from = text;
  }
}

void Preprocessor::forgetConstants() {
  if constexpr (build::kSmall) return;
  symbols_.sypop('.', level::kPrompt);
  constantCount = 0;
}

void Preprocessor::endOfFile() {
  prepLevel = 0;
  tokenPragma = false;
}

}  // namespace voq
