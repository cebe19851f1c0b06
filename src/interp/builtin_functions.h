// The built-in functions, one function each, grouped by family in
// builtins_<family>.cpp. The table in builtins.cpp ties each to its name.
#pragma once

#include <cstdint>

#include "base/limits.h"

namespace voq {

class Interpreter;
class Arguments;

// A built-in function. `args` is the argument list read from the call
// (argcount, argkind, argnum, argstr); a string function leaves its text
// in `text`, which is empty on entry. Returns the function's number (a
// string function returns 0). The caller delivers the result: a string
// function's text, or a numeric function's number in decimal, becomes
// the string result of the call.
using BuiltinFunction = std::int32_t (*)(Interpreter& in, const Arguments& args, TextBuffer& text);

// Texts (builtins_text.cpp).
std::int32_t builtinAscii(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinChr(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinIndex(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinMid(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinStrlen(Interpreter& in, const Arguments& args, TextBuffer& text);

// Evaluation (builtins_evaluation.cpp).
std::int32_t builtinValue(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinIsnumexp(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinIsnumber(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinFinalEval(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinEscapeSymbols(Interpreter& in, const Arguments& args, TextBuffer& text);

// Files and disks (builtins_files.cpp).
std::int32_t builtinOpen(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinExistf(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinFindpath(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinTell(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinFilesize(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinFiletime(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinFileymdt(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinFreesp(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinVolume(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinCurrdir(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinCurrdriv(Interpreter& in, const Arguments& args, TextBuffer& text);

// The clock (builtins_clock.cpp).
std::int32_t builtinDate(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinTime(Interpreter& in, const Arguments& args, TextBuffer& text);

// The machine (builtins_machine.cpp).
std::int32_t builtinKeypress(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinMemfree(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinPeek(Interpreter& in, const Arguments& args, TextBuffer& text);
std::int32_t builtinEnvir(Interpreter& in, const Arguments& args, TextBuffer& text);

}  // namespace voq
