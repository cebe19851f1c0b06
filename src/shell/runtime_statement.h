// `xi`: a statement built while the program runs. The compiler puts an
// `r` placeholder line right after every `xi` line; `xi` renders its
// text, recognises it as a statement and puts that statement into the
// placeholder, which the engine runs next. The text of the latest built
// statement is kept as one saved string.
#pragma once

#include <cstdint>

#include "loader/opcodes.h"
#include "loader/recognizer.h"

namespace voq {

class Interpreter;
struct SharedState;
class Reporter;
class Scanner;
class StringStore;
class CodeArray;
class Preprocessor;

class RuntimeStatement {
 public:
  RuntimeStatement(SharedState& shared, Reporter& reporter, Scanner& scanner, StringStore& strings,
                   CodeArray& code, Preprocessor& preprocessor, Recognizer& recognizer)
      : shared_(shared), reporter_(reporter), scanner_(scanner), strings_(strings), code_(code),
        preprocessor_(preprocessor), recognizer_(recognizer) {}
  ~RuntimeStatement();
  RuntimeStatement(const RuntimeStatement&) = delete;
  RuntimeStatement& operator=(const RuntimeStatement&) = delete;

  // Builds the statement from the argument text of the running `xi` line
  // into the code line at the program counter.
  void build();

 private:
  // Frees the saved text; the placeholder that still holds it becomes an
  // empty `r` line again, so no code line keeps a freed text.
  void release();

  SharedState& shared_;
  Reporter& reporter_;
  Scanner& scanner_;
  StringStore& strings_;
  CodeArray& code_;
  Preprocessor& preprocessor_;
  Recognizer& recognizer_;
  char* saved_ = nullptr;
  int line_ = 0;  // the code line that was given saved_
  char buffer_[Recognizer::kLineBuffer + 1] = {};
};

void xiStatement(Interpreter& in, Opcode op, std::uint16_t operand);

}  // namespace voq
