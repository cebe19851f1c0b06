// The target of an input or assignment statement: the variable named by
// the first token of its argument.
#pragma once

#include <cstddef>

#include "expr/scanner.h"
#include "loader/opcodes.h"

namespace voq {

class Interpreter;

enum class Target : unsigned char {
  kNone,    // the argument is empty
  kString,  // a $ variable
  kNumber,  // a # variable
  kBad,     // anything else; already reported
};

// A target's name as stored: sigil, at most 20 characters, NUL.
using TargetName = char[ScanContext::kNameSize];

// Reads the first token. A variable is taken (its name into `name`);
// anything but a variable or the end of the text is reported as "Bad or
// missing argument in" the statement's name. With `hint`, a variable's
// entry is looked up at once and remembered there (see SymbolHint).
Target readTarget(Interpreter& in, Opcode op, TargetName& name, SymbolHint* hint = nullptr);

// Copies the rest of the statement's text as written (at most `size`
// characters and a NUL) and consumes it, so that the statement has read its
// line to the end: the tokens scanned in front of the rest are kept for the
// line's next run. The rest itself is never scanned as tokens.
void takeRestText(Interpreter& in, char* buffer, std::size_t size);

}  // namespace voq
