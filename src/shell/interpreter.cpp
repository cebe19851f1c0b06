#include "shell/interpreter.h"

#include "debugger/debugger.h"

namespace voq {

Interpreter::Interpreter(Host& hostLayer)
    : host(hostLayer),
      shared(),
      console(hostLayer, shared),
      reporter(shared, console, hostLayer),
      shell(*this),
      strings(hostLayer, reporter, symbols),
      symbols(hostLayer.budget(), reporter, strings),
      vars(hostLayer, console, reporter, shell, strings, symbols),
      preprocessor(reporter, strings, symbols),
      recognizer(reporter, strings, symbols, preprocessor),
      scanner(hostLayer.budget(), reporter, strings, symbols, code),
      evaluator(reporter, scanner, strings, symbols, vars, preprocessor, matcher),
      matcher(reporter, strings, vars, evaluator),
      code(hostLayer.budget(), reporter, symbols, scanner),
      flow(reporter, hostLayer.budget()),
      engine(*this, shared, hostLayer, console, shell, scanner, strings, vars, code, flow, symbols),
      compiler(shared, reporter, scanner, symbols, recognizer, code, flow),
      loader(*this),
      sources(shared, code, flow, compiler, loader),
      arguments(hostLayer.budget(), shared, reporter, scanner, evaluator, strings, symbols),
      procedures(*this, shared, reporter, scanner, evaluator, symbols, flow, engine, arguments),
      menus(hostLayer, shared, console, reporter, scanner, evaluator, matcher, strings, vars, code),
      runtimeStatement(shared, reporter, scanner, strings, code, preprocessor, recognizer),
      userFiles(hostLayer, reporter, strings, vars) {
  // Load-time and run-time reports find their positions here.
  reporter.setSources(&sources);
  // Paging obeys #paged, read each time a page is full.
  console.setPagedSwitch([this] { return vars.pagedSwitch(); });
  // Subscripts of names are evaluated as expressions.
  symbols.setSubscriptEvaluator([this](const char* text, std::int32_t& value, std::size_t& consumed) {
    return evaluator.subscript(text, value, consumed);
  });
  // Expressions and expanded strings call procedures and functions.
  evaluator.setCalls(&procedures);
  strings.setFunctionCaller(
      [this](const char* reference, std::size_t& consumed, std::string_view& result) {
        return procedures.callFromText(reference, consumed, result);
      });
  if constexpr (!build::kSmall) engine.setDebugMenu(debugMenu);
  // Every way out of the interpreter writes the user files to disk.
  host.setShutdownHook([this] { userFiles.closeAll(); });
}

}  // namespace voq
