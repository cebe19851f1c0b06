// Where the reporter finds its positions and context lines: the program
// counter while a program runs, the code count and the source line while
// one loads, the line being resolved after a load, and the code lines
// themselves.
#pragma once

#include <string>

#include "shell/reporter.h"

namespace voq {

class Interpreter;

class ProgramSources : public ReportSources {
 public:
  explicit ProgramSources(const Interpreter& in) : in_(in) {}

  int programCounter() const override;
  int codeCount() const override;
  int resolvingLine() const override;
  std::string sourceLine() const override;
  // "Command %s, arg <%s>" with the line's opcode name and its text ("---"
  // for a line with a line operand).
  std::string codeLineContext(int index) const override;
  int topFlowKind() const override;

 private:
  const Interpreter& in_;
};

}  // namespace voq
