// Statement recognition: turns one line into a statement record, an
// opcode and the position of its argument text, and turns an unknown
// statement that names a procedure into a call of it. Program lines, typed
// lines and the lines that `xi` builds all pass through here.
#pragma once

#include <cstddef>

#include "base/limits.h"
#include "loader/opcodes.h"

namespace voq {

class Reporter;
class StringStore;
class SymbolTable;
class Preprocessor;

// A recognised statement: laid out like a code line with a text operand.
// The text points into the line buffer it was recognised in.
struct StatementRecord {
  Opcode opcode = opcode::kUnknown;
  char* text = nullptr;
};

class Recognizer {
 public:
  // The line buffer: one line of at most 255 characters and its NUL.
  static constexpr std::size_t kLineBuffer = kLineBufferSize;
  // Characters gathered for the keyword lookup.
  static constexpr int kKeywordLimit = 17;

  Recognizer(Reporter& reporter, StringStore& strings, SymbolTable& symbols,
             Preprocessor& preprocessor)
      : reporter_(reporter), strings_(strings), symbols_(symbols), preprocessor_(preprocessor) {}

  // The opcode of the latest statement recognised; a line beginning with
  // ':' repeats it. A program load resets it to `_Unknown`.
  Opcode lastOpcode = opcode::kUnknown;

  // Recognises the line held in `line`, a line buffer of kLineBuffer
  // bytes, which is changed in place: trailing white space is cut, a '*'
  // may be written before a procedure name, and an unknown line gets a
  // blank in front of it.
  StatementRecord recognise(char* line);

  // For a statement whose opcode is `_Unknown` and whose text begins with
  // the blank that recognition inserted: when the first word names a
  // procedure or function, the statement becomes a call of it (the blank
  // becomes its '*'); otherwise "Unknown command" is reported. Serves
  // statement records and code lines alike. True when it became a call.
  bool implicitCall(Opcode& op, char* text);
  bool implicitCall(StatementRecord& statement) {
    return implicitCall(statement.opcode, statement.text);
  }

 private:
  // The opcode of the line's first word, gathered as the two collections
  // do; `argument` receives the position after the keyword. `_Unknown`
  // when neither collection finds a keyword.
  Opcode keywordAtStart(char* line, char*& argument);

  Reporter& reporter_;
  StringStore& strings_;
  SymbolTable& symbols_;
  Preprocessor& preprocessor_;
};

}  // namespace voq
