// Texts: `*ascii`, `*chr`, `*index`, `*mid` and `*strlen`.
#include <cstdio>
#include <cstring>

#include "interp/builtin_functions.h"
#include "shell/interpreter.h"
#include "vars/char_class.h"

namespace voq {

std::int32_t builtinAscii(Interpreter&, BuiltinCall& call) {
  return static_cast<unsigned char>(call.text[0]);
}

// One character; a code outside 0 to 255 is reported and gives "?".
std::int32_t builtinChr(Interpreter& in, BuiltinCall& call) {
  if (call.number < 0 || call.number > 255) {
    in.reporter.reportNumber("Bad *chr arg (%d)", call.number, severity::kStop);
    call.text[0] = '?';
    call.text[1] = '\0';
    return 0;
  }
  call.text[0] = static_cast<char>(call.number);
  call.text[1] = '\0';
  return 0;
}

// The position of the first character of the text that is the first
// character of the second text; letters fold unless comparisons are exact.
std::int32_t builtinIndex(Interpreter& in, BuiltinCall& call) {
  char wanted = call.second[0];
  if (wanted == '\0') return 0;
  bool exact = in.evaluator.exactCase();
  if (!exact) wanted = foldLower(wanted);
  for (std::size_t at = 0; call.text[at] != '\0'; ++at) {
    char ch = exact ? call.text[at] : foldLower(call.text[at]);
    if (ch == wanted) return static_cast<std::int32_t>(at + 1);
  }
  return 0;
}

// The part from character `start` (from 1) of at most `length` characters,
// never beyond the end of the text; escaped.
std::int32_t builtinMid(Interpreter& in, BuiltinCall& call) {
  std::int32_t size = static_cast<std::int32_t>(std::strlen(call.text));
  std::int32_t start = call.number;
  std::int32_t length = call.length < 0 ? 0 : call.length;
  if (start <= 0 || start > size) {
    call.text[0] = '\0';
    return 0;
  }
  if (length > static_cast<std::int32_t>(kTextSize) - start) {
    length = static_cast<std::int32_t>(kTextSize) - start;
  }
  if (length > size - start + 1) length = size - start + 1;
  std::memmove(call.text, call.text + start - 1, static_cast<std::size_t>(length));
  call.text[length] = '\0';
  in.strings.strescape(call.text, kTextSize);
  return 0;
}

std::int32_t builtinStrlen(Interpreter&, BuiltinCall& call) {
  return static_cast<std::int32_t>(std::strlen(call.text));
}

}  // namespace voq
