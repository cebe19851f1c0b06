/*
 * Answers the reporter's questions about position and context by reading the shared program
 * counter, the code array, the compiler, the source loader and the flow stack at the moment each
 * question is asked. Nothing is cached, so every answer reflects the current run or load.
 */
#include "interp/program_sources.h"

#include <cstdio>

#include "base/limits.h"
#include "base/shared_state.h"
#include "interp/flow_stack.h"
#include "loader/code_array.h"
#include "loader/compiler.h"
#include "loader/keyword_table.h"
#include "loader/source_loader.h"

namespace voq {

int ProgramSources::programCounter() const { return shared_.pc; }

int ProgramSources::codeCount() const { return code_.count(); }

int ProgramSources::resolvingLine() const { return compiler_.resolvingLine(); }

std::string ProgramSources::sourceLine() const { return loader_.lineBuffer(); }

std::string ProgramSources::codeLineContext(int index) const {
  // Built like every message, in a buffer of 256 characters.
  char context[kTextSize];
  // snprintf cuts a longer opcode name or line text to fit the buffer rather than overflowing it.
  std::snprintf(context, sizeof context, "Command %s, arg <%s>", voq::opcodeName(code_.opcodeAt(index)),
                code_.textAt(index));
  return context;
}

int ProgramSources::topFlowKind() const { return flow_.fckind(); }

}  // namespace voq
