#include "shell/interpreter.h"

#include "debugger/debugger.h"
#include "interp/conditionals.h"
#include "interp/loops.h"
#include "interp/procedures.h"
#include "io/input_statements.h"
#include "io/menus.h"
#include "io/screen_statements.h"
#include "shell/system_commands.h"

namespace voq {

Interpreter::Interpreter(Host& hostLayer)
    : host(hostLayer), console(hostLayer), reporter(*this), shell(*this),
      strings(*this), symbols(*this), vars(*this),
      preprocessor(*this), recognizer(*this),
      scanner(*this), evaluator(*this), matcher(*this),
      code(*this), flow(*this), engine(*this), compiler(*this), loader(*this), sources(*this),
      arguments(*this), procedures(*this), menus(*this) {
  // Load-time and run-time reports find their positions here.
  reporter.setSources(&sources);
  // Paging obeys #paged, read each time a page is full.
  console.setPagedSwitch([this] { return vars.pagedSwitch(); });
  // Subscripts of names are evaluated as expressions.
  symbols.setSubscriptEvaluator([this](const char* text, std::int32_t& value, std::size_t& consumed) {
    return evaluator.subscript(text, value, consumed);
  });
  registerScreenStatements(*this);
  registerInputStatements(*this);
  registerConditionals(*this);
  registerLoops(*this);
  registerMenus(*this);
  registerProcedures(*this);
  registerSystemCommands(*this);
  if constexpr (!build::kSmall) {
    engine.install(opcode::kDebug, debugStatement);
    engine.setDebugMenu(debugMenu);
  }
}

}  // namespace voq
