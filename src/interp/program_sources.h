// Where the reporter finds its positions and context lines: the program
// counter while a program runs, the code count and the source line while
// one loads, the line being resolved after a load, and the code lines
// themselves.
#pragma once

#include <string>

#include "shell/reporter.h"

namespace voq {

struct SharedState;
class CodeArray;
class FlowStack;
class Compiler;
class SourceLoader;

class ProgramSources : public ReportSources {
 public:
  ProgramSources(const SharedState& shared, const CodeArray& code, const FlowStack& flow,
                 const Compiler& compiler, const SourceLoader& loader)
      : shared_(shared), code_(code), flow_(flow), compiler_(compiler), loader_(loader) {}

  int programCounter() const override;
  int codeCount() const override;
  int resolvingLine() const override;
  std::string sourceLine() const override;
  // "Command %s, arg <%s>" with the line's opcode name and its text ("---"
  // for a line with a line operand).
  std::string codeLineContext(int index) const override;
  int topFlowKind() const override;

 private:
  const SharedState& shared_;
  const CodeArray& code_;
  const FlowStack& flow_;
  const Compiler& compiler_;
  const SourceLoader& loader_;
};

}  // namespace voq
