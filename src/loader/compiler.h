// The block-structure compiler: turns each recognised statement of a
// program being loaded into code lines, matches `if`/`else`/`endif`, the
// loops, menus and procedure headers on the flow-control stack, places and
// patches their jump lines, gathers the statements outside any procedure
// into the procedure `*init__`, and reports every misplaced statement.
#pragma once

#include <cstdint>

#include "loader/opcodes.h"
#include "loader/recognizer.h"

namespace voq {

struct SharedState;
class Reporter;
class Scanner;
class SymbolTable;
class CodeArray;
class FlowStack;

class Compiler {
 public:
  Compiler(SharedState& shared, Reporter& reporter, Scanner& scanner, SymbolTable& symbols,
           Recognizer& recognizer, CodeArray& code, FlowStack& flow)
      : shared_(shared), reporter_(reporter), scanner_(scanner), symbols_(symbols),
        recognizer_(recognizer), code_(code), flow_(flow) {}

  // Compiles one statement; its text may lie in the line buffer.
  void compile(const StatementRecord& statement);
  // After the last line: reports the blocks left open, appends the closing
  // `endproc` line and turns every unknown statement that names a
  // procedure into a call of it. `loadState` is the shell state the load
  // began in (153 or 154).
  void finish(std::int16_t loadState);

  // The code line the resolving pass is looking at.
  int resolvingLine() const { return resolvingLine_; }

 private:
  // What happens before a statement's own rule outside any procedure.
  void topLevel(Opcode op);
  void openInit();
  void compileIf(const char* text);
  void compileElse(Opcode op, int arrived, const char* text);
  void compileEndif(int arrived, const char* text);
  void compileThen(const char* text);
  void compileLoop(const char* text);
  void compileLoopfor(const char* text);
  void compileLoopwhile(const char* text);
  void compileLoopEnd(Opcode op, int arrived, const char* text);
  void compileMenu(const char* text);
  void compileOption(Opcode op, int arrived, const char* text);
  void compileEndmenu(int arrived, const char* text);
  void compileHeader(Opcode op, int arrived, const char* text);
  void compileEnd(Opcode op, int arrived, const char* text);

  void unexpected(Opcode op);
  // "Unexpected argument" when anything but white space is in `text`.
  void noArgument(const char* text);
  // Emits `exit` with `prefix`, the text and `suffix`, cut to a line.
  void emitExit(const char* prefix, const char* text, const char* suffix);
  // Pops entries down to and including the nearest procedure entry, but
  // never the bottom entry.
  void unwind();
  int here() const;

  SharedState& shared_;
  Reporter& reporter_;
  Scanner& scanner_;
  SymbolTable& symbols_;
  Recognizer& recognizer_;
  CodeArray& code_;
  FlowStack& flow_;
  int resolvingLine_ = 0;
};

}  // namespace voq
