// The built-in functions, one function each, grouped by family in
// builtins_<family>.cpp. The table in builtins.cpp ties each to its name
// and to the class of arguments it takes.
#pragma once

#include <cstdint>

#include "base/limits.h"

namespace voq {

class Interpreter;

// The arguments a built-in accepts, checked before it runs; a call that
// does not fit reports "Bad or missing argument in" the called name.
enum class ArgumentClass : std::uint8_t {
  kNone,             // no arguments, with or without empty parentheses
  kNumber,           // one number, taken as its low 16 bits, signed
  kNumberOrText,     // one number (kept whole) or one text (rendered)
  kText,             // one text, rendered
  kTwoTexts,         // two texts, as they are
  kNameAndMode,      // a name (rendered) and an optional mode (expanded; "r")
  kTextStartLength,  // a text (rendered) and two numbers (low 16 bits, signed)
  kOwnSyntax,        // '(' a quoted string or a $ variable ')', read directly
};

// The working storage of one call: the arguments as their class prepares
// them, then the text a string function leaves.
struct BuiltinCall {
  TextBuffer text = "";     // the first text argument; a string function's result
  TextBuffer second = "";   // the second text argument, or the mode
  std::int32_t number = 0;  // the numeric argument (the start for *mid)
  std::int32_t length = 0;  // *mid's length
  bool numeric = false;     // the argument of kNumberOrText was a number
  char name[24] = "";       // the called name as messages show it: '*', lower case
};

// A built-in function: computes from the prepared arguments, leaves a
// string function's text in `call.text`, and returns the number (a string
// function returns 0). The dispatcher delivers the result: the text, or the
// number in decimal, becomes the string result of the call.
using BuiltinFunction = std::int32_t (*)(Interpreter& in, BuiltinCall& call);

// Texts (builtins_text.cpp).
std::int32_t builtinAscii(Interpreter& in, BuiltinCall& call);
std::int32_t builtinChr(Interpreter& in, BuiltinCall& call);
std::int32_t builtinIndex(Interpreter& in, BuiltinCall& call);
std::int32_t builtinMid(Interpreter& in, BuiltinCall& call);
std::int32_t builtinStrlen(Interpreter& in, BuiltinCall& call);

// Evaluation (builtins_evaluation.cpp).
std::int32_t builtinValue(Interpreter& in, BuiltinCall& call);
std::int32_t builtinIsnumexp(Interpreter& in, BuiltinCall& call);
std::int32_t builtinIsnumber(Interpreter& in, BuiltinCall& call);
std::int32_t builtinFinalEval(Interpreter& in, BuiltinCall& call);
std::int32_t builtinEscapeSymbols(Interpreter& in, BuiltinCall& call);

// Files and disks (builtins_files.cpp).
std::int32_t builtinOpen(Interpreter& in, BuiltinCall& call);
std::int32_t builtinExistf(Interpreter& in, BuiltinCall& call);
std::int32_t builtinFindpath(Interpreter& in, BuiltinCall& call);
std::int32_t builtinTell(Interpreter& in, BuiltinCall& call);
std::int32_t builtinFilesize(Interpreter& in, BuiltinCall& call);
std::int32_t builtinFiletime(Interpreter& in, BuiltinCall& call);
std::int32_t builtinFileymdt(Interpreter& in, BuiltinCall& call);
std::int32_t builtinFreesp(Interpreter& in, BuiltinCall& call);
std::int32_t builtinVolume(Interpreter& in, BuiltinCall& call);
std::int32_t builtinCurrdir(Interpreter& in, BuiltinCall& call);
std::int32_t builtinCurrdriv(Interpreter& in, BuiltinCall& call);

// The clock (builtins_clock.cpp).
std::int32_t builtinDate(Interpreter& in, BuiltinCall& call);
std::int32_t builtinTime(Interpreter& in, BuiltinCall& call);

// The machine (builtins_machine.cpp).
std::int32_t builtinKeypress(Interpreter& in, BuiltinCall& call);
std::int32_t builtinMemfree(Interpreter& in, BuiltinCall& call);
std::int32_t builtinPeek(Interpreter& in, BuiltinCall& call);
std::int32_t builtinEnvir(Interpreter& in, BuiltinCall& call);

}  // namespace voq
