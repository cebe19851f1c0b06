// The interpreter: the composition root. It holds the host, the state that
// several subsystems share and one object per subsystem, and gives each
// subsystem references to the ones it calls. Every piece of run-time state
// belongs to one of these members, so a test can build a fresh interpreter
// on a scripted host.
#pragma once

#include "base/shared_state.h"
#include "expr/evaluator.h"
#include "expr/matcher.h"
#include "expr/scanner.h"
#include "interp/arguments.h"
#include "interp/engine.h"
#include "interp/flow_stack.h"
#include "interp/procedures.h"
#include "interp/program_sources.h"
#include "io/console.h"
#include "io/menus.h"
#include "io/user_files.h"
#include "loader/code_array.h"
#include "loader/compiler.h"
#include "loader/preprocessor.h"
#include "loader/recognizer.h"
#include "loader/source_loader.h"
#include "platform/host.h"
#include "shell/reporter.h"
#include "shell/runtime_statement.h"
#include "shell/shell.h"
#include "vars/string_store.h"
#include "vars/symbol_table.h"
#include "vars/variables.h"

namespace voq {

class Interpreter {
 public:
  explicit Interpreter(Host& host);
  ~Interpreter() { host.setShutdownHook(nullptr); }
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  Host& host;
  SharedState shared;
  Console console;
  Reporter reporter;
  Shell shell;
  StringStore strings;
  SymbolTable symbols;
  Variables vars;
  Preprocessor preprocessor;
  Recognizer recognizer;
  Scanner scanner;
  Evaluator evaluator;
  Matcher matcher;
  CodeArray code;
  FlowStack flow;
  Engine engine;
  Compiler compiler;
  SourceLoader loader;
  ProgramSources sources;
  Arguments arguments;
  Procedures procedures;
  Menus menus;
  // After the string store: it gives its saved text back when it goes.
  RuntimeStatement runtimeStatement;
  UserFiles userFiles;
};

}  // namespace voq
