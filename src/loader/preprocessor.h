// The preprocessor: carries out the directives '.define', '.undef' and
// '.pragma', and replaces the names of defined constants ('.' followed by
// a name) by their texts in every other line. It also holds the pragma
// flags that change how later lines are read and compared. The small build
// has no preprocessor: there every operation leaves the line as it is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace voq {

class Reporter;
class StringStore;
class SymbolTable;

class Preprocessor {
 public:
  // Replacements in one line before the substitution is taken to run in a
  // circle (a constant whose text names itself, directly or through
  // others) and stops.
  static constexpr int kReplacementLimit = 1000;

  Preprocessor(Reporter& reporter, StringStore& strings, SymbolTable& symbols)
      : reporter_(reporter), strings_(strings), symbols_(symbols) {}

  // '.pragma prep N': 2 or more makes the loader take the rest of the
  // current file as it stands.
  std::int16_t prepLevel = 0;
  // '.pragma token': lines begin with their opcode byte.
  bool tokenPragma = false;
  // '.pragma no_case_map': comparisons keep upper and lower case apart;
  // stays on until the interpreter ends.
  bool noCaseMap = false;
  // Constants defined and not removed; lines are searched only when some
  // exist.
  std::int16_t constantCount = 0;

  // Carries out a directive, leaving the line empty, or substitutes the
  // constants in the line. `room` is the size in bytes of the buffer from
  // the line's start.
  void preprocess(char* line, std::size_t room);

  // Replaces every defined constant's name in `text` by its value, again
  // from the start after each replacement, so that values may name other
  // constants. A line that would grow past its room is cut ("Expanded
  // string too long... truncated.") and not searched further.
  void substituteConstants(char* text, std::size_t room);

  // At the start of a program load: every constant goes.
  void forgetConstants();
  // At the end of every program file: the prep level and the token pragma
  // go off.
  void endOfFile();

 private:
  void defineOrRemove(char* line, char* at, std::size_t room, bool define);
  void pragma(char* at);

  Reporter& reporter_;
  StringStore& strings_;
  SymbolTable& symbols_;
};

}  // namespace voq
