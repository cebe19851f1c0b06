// The execution engine: the program counter, the dispatch of one code line
// or typed statement to the executor of its opcode, the loop that runs a
// procedure until it returns, and the single-step trace.
#pragma once

#include <cstdint>

#include "interp/executor_table.h"
#include "loader/code_array.h"
#include "loader/recognizer.h"

namespace voq {

class Interpreter;
struct SharedState;
class Host;
class Console;
class Shell;
class Scanner;
class StringStore;
class Variables;
class FlowStack;
class SymbolTable;

// A call that has read the called procedure's header line for it: the run
// lets it bind the parameters once the run is set up, where the header
// line would, and goes on after that line.
class HeaderBinding {
 public:
  virtual void bindHeader() = 0;

 protected:
  ~HeaderBinding() = default;
};

class Engine {
 public:
  using DebugMenu = void (*)(Interpreter& in);

  Engine(Interpreter& executorContext, SharedState& shared, Host& host, Console& console,
         Shell& shell, Scanner& scanner, StringStore& strings, Variables& vars, CodeArray& code,
         FlowStack& flow, SymbolTable& symbols)
      : executorContext_(executorContext), shared_(shared), host_(host), console_(console),
        shell_(shell), scanner_(scanner), strings_(strings), vars_(vars), code_(code), flow_(flow),
        symbols_(symbols) {}

  // Makes `executor` run the code lines of an opcode.
  void install(Opcode op, Executor executor) { executors_.install(op, executor); }
  // The debug menu that the trace opens with the key 'd'.
  void setDebugMenu(DebugMenu menu) { debugMenu_ = menu; }

  // Runs one code line, or one statement typed at the prompt.
  void dispatch(Opcode op, const char* text, std::uint16_t operand);
  void dispatch(const StatementRecord& statement) { dispatch(statement.opcode, statement.text, 0); }

  // Runs the procedure whose code begins at `firstLine`, with a flow entry
  // of `kind`, until it returns or the shell state stops it; returns the
  // function result. Refuses to start after an error of severity 135.
  std::int32_t runProcedure(int kind, int firstLine, HeaderBinding* binding = nullptr);
  // Runs `*init__` or `*main` from a fresh flow-control stack; a line of 0
  // runs nothing.
  void runEntryPoint(int firstLine);

  const CodeArray& code() const { return code_; }
  // Whether the single-step trace shows every line that runs.
  bool tracing() const;

 private:
  // Runs code line `index`, reading the tokens kept for it or keeping them.
  inline void runLine(const CodeLine& line, int index, Scanner& scanner, const Shell& shell);
  // The same under the single-step trace, whose stop may change the code.
  void runLineTraced(const CodeLine& line, int index);
  // Shows the line about to run on the last screen line and waits for a key.
  void traceStep(Opcode op, const char* text, std::uint16_t operand);

  // Handed to the executors and the debug menu, which compose the
  // subsystems; the engine itself reaches nothing through it.
  Interpreter& executorContext_;
  SharedState& shared_;
  Host& host_;
  Console& console_;
  Shell& shell_;
  Scanner& scanner_;
  StringStore& strings_;
  Variables& vars_;
  CodeArray& code_;
  FlowStack& flow_;
  SymbolTable& symbols_;
  ExecutorTable executors_;
  DebugMenu debugMenu_ = nullptr;
};

}  // namespace voq
