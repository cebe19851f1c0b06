#include "interp/program_sources.h"

#include <cstdio>

#include "base/limits.h"
#include "loader/keyword_table.h"
#include "shell/interpreter.h"

namespace voq {

int ProgramSources::programCounter() const { return in_.shared.pc; }

int ProgramSources::codeCount() const { return in_.code.count(); }

int ProgramSources::resolvingLine() const { return in_.compiler.resolvingLine(); }

std::string ProgramSources::sourceLine() const { return in_.loader.lineBuffer(); }

std::string ProgramSources::codeLineContext(int index) const {
  // Built like every message, in a buffer of 256 characters.
  char context[kTextSize];
  std::snprintf(context, sizeof context, "Command %s, arg <%s>", voq::opcodeName(in_.code.opcodeAt(index)),
                in_.code.textAt(index));
  return context;
}

int ProgramSources::topFlowKind() const { return in_.flow.fckind(); }

}  // namespace voq
