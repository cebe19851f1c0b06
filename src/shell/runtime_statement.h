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

class RuntimeStatement {
 public:
  explicit RuntimeStatement(Interpreter& in) : in_(in) {}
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

  Interpreter& in_;
  char* saved_ = nullptr;
  int line_ = 0;  // the code line that was given saved_
  char buffer_[Recognizer::kLineBuffer + 1] = {};
};

void xiStatement(Interpreter& in, Opcode op, std::uint16_t operand);

}  // namespace voq
